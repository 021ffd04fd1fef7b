/*
 * Builds caption strings, sizes the space they need in printer dots, and draws them with cairo. A
 * date travels as a time_t whose UTC day is the one to print: CaptionDate shifts the clock to
 * suit, and Day formats it without a time zone. After the last caption is drawn and its cairo
 * objects are gone, the font caches can be released.
 */
#include "sheets/part_caption.h"

#include "document/file_name.h"

#include <algorithm>
#include <cairo.h>
#include <cstdlib>
#include <fontconfig/fontconfig.h>

namespace dw::sheets {
namespace {

constexpr int kCaptionPoints = 9;
constexpr int kFontPoints = 7, kSmallestPoints = 4;
constexpr int kQuietCells = 3, kLocatorCell = 18;

/* The name as a caption shows it: a byte outside well-formed UTF-8 as '?'. */
std::string Shown(const std::string &name) {
    std::string shown;
    for (size_t i = 0; i < name.size();) {
        // A length of 0 marks a byte that starts no valid sequence; stepping over just that byte
        // keeps the loop moving and resumes at the next one.
        const size_t n = Utf8SequenceLength(name, i);
        shown += n ? name.substr(i, n) : "?";
        i += n ? n : 1;
    }
    return shown;
}

std::string Day(std::time_t date) {
    char day[16];
    std::tm tm{};
    gmtime_r(&date, &tm);
    std::strftime(day, sizeof day, "%Y-%m-%d", &tm);
    return day;
}

} // namespace

std::string CaptionText(const std::string &name, uint32_t number, uint32_t count, std::time_t date) {
    return Shown(name) + " - part " + std::to_string(number) + " of " + std::to_string(count) + " - " + Day(date);
}

std::string SymbolCaptionText(const std::string &name, uint64_t bytes, std::time_t date) {
    return Shown(name) + " - " + std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes") + " - " + Day(date) +
           " - read with: dotweave decode";
}

std::time_t CaptionDate() {
    if (const char *epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
        char *end = nullptr;
        const long long v = std::strtoll(epoch, &end, 10);
        // Only a value that is a number to its last character and not negative counts; "12x" or
        // "-5" falls through to the clock.
        if (!*end && v >= 0) return std::time_t(v);
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return now + local.tm_gmtoff; /* the local day, printed as UTC */
}

int32_t QuietDots(uint32_t printDpi, uint32_t scanDpi) {
    if (scanDpi == 0) scanDpi = 300;
    // Rounds up so the gap is never short: 300 print and 400 scan dpi give 54 * 300 / 400 = 40.5,
    // so 41 dots.
    return int32_t((kQuietCells * kLocatorCell * printDpi + scanDpi - 1) / scanDpi);
}

int32_t CaptionDots(uint32_t printDpiY) { return int32_t((kCaptionPoints * printDpiY + 71) / 72); }

void ReleaseCaptionFonts() {
    // Cairo goes first, since its cached fonts hold fontconfig objects that FcFini expects to be
    // released.
    cairo_debug_reset_static_data();
    FcFini();
}

void DrawCaption(cairo_t *context, const std::string &text, double x, double y, double width, uint16_t dpiX,
                 uint16_t dpiY) {
    cairo_save(context);
    cairo_rectangle(context, x, y, width, kCaptionPoints * dpiY / 72.0);
    cairo_clip(context);
    cairo_select_font_face(context, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    /* points in both directions on a printer of unequal resolutions; a caption wider than
     * its symbol is set smaller, down to kSmallestPoints, and cut beyond that */
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, kFontPoints * dpiX / 72.0, kFontPoints * dpiY / 72.0);
    cairo_set_font_matrix(context, &size);
    cairo_text_extents_t extent;
    cairo_text_extents(context, text.c_str(), &extent);
    if (extent.x_advance > width) {
        // With width 700, an advance of 1000 scales by 0.7 to 4.9 points; an advance of 2000 would
        // need 0.35, so it stops at 4/7 and the clip cuts the rest.
        const double scale = std::max(width / extent.x_advance, double(kSmallestPoints) / kFontPoints);
        cairo_matrix_scale(&size, scale, scale);
        cairo_set_font_matrix(context, &size);
    }
    cairo_font_extents_t font;
    // Read after any shrinking, so that the ascent belongs to the final size and the text's top
    // lands on y.
    cairo_font_extents(context, &font);
    cairo_set_source_rgb(context, 0, 0, 0);
    cairo_move_to(context, x, y + font.ascent);
    cairo_show_text(context, text.c_str());
    cairo_restore(context);
}

} // namespace dw::sheets
