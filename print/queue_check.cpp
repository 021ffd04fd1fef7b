/*
 * Collects, as sentences for the user, the reasons why a queue would not print a symbol page as it
 * is. QueueProblems looks up the paper, then asks CUPS for the media, the resolutions and the
 * margins, and hands each answer to a check that appends at most one sentence to the shared list.
 * The checks do not depend on each other, so one call can report several problems; an empty list
 * means that none was found.
 */
#include "print/queue_check.h"

#include "print/job_options.h"

#include <cstdio>

namespace dw {
namespace {

// Takes hundredths of a millimetre, the unit of both CUPS sizes and SymbolPlacement: 423 becomes
// "4.23 mm".
std::string Millimetres(int32_t mm100) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f mm", mm100 / 100.0);
    return text;
}

std::string Joined(const std::vector<std::string> &items) {
    std::string text;
    for (const std::string &item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

void CheckPaper(ipp_attribute_t *media, const PaperSize &paper, std::vector<std::string> *problems) {
    if (media == nullptr) return;
    std::vector<std::string> offered;
    for (int i = 0; i < ippGetCount(media); ++i) {
        const char *name = ippGetString(media, i, nullptr);
        if (name == nullptr) continue;
        if (std::string(name) == paper.pwgName) return;
        offered.push_back(name);
    }
    problems->push_back(std::string("the queue has no ") + paper.ppdName + " paper (" + paper.pwgName +
                        "); it offers " + Joined(offered));
}

void CheckResolution(ipp_attribute_t *resolutions, uint16_t dpiX, uint16_t dpiY, std::vector<std::string> *problems) {
    // An attribute that holds something other than resolutions has nothing to compare, so it
    // counts as not reported.
    if (resolutions == nullptr || ippGetValueTag(resolutions) != IPP_TAG_RESOLUTION) return;
    std::vector<std::string> offered;
    for (int i = 0; i < ippGetCount(resolutions); ++i) {
        int y = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        int x = ippGetResolution(resolutions, i, &y, &units);
        // Multiplying before dividing keeps the integer result useful: 200 dots per cm become 508
        // per inch, while 254 / 100 alone would already be cut to 2.
        if (units == IPP_RES_PER_CM) x = x * 254 / 100, y = y * 254 / 100;
        if (x == dpiX && y == dpiY) return;
        offered.push_back(ResolutionText(uint16_t(x), uint16_t(y)));
    }
    problems->push_back("the queue cannot print at " + ResolutionText(dpiX, dpiY) + " (it offers " + Joined(offered) +
                        "): it would re-render the page and the symbol's dots would no longer be the printer's");
}

void CheckMargins(const cups_size_t &size, const SymbolPlacement &p, const PaperSize &paper,
                  std::vector<std::string> *problems) {
    // The placement's right and bottom are measured from the top-left corner, so the free strip is
    // the sheet size minus them. On a sheet 21000 wide, a right edge at 20600 leaves 400, too
    // little for a margin of 423; an exact fit passes.
    if (p.left >= size.left && p.top >= size.top && size.width - p.right >= size.right &&
        size.length - p.bottom >= size.bottom)
        return;
    problems->push_back("the symbol lies in the queue's unprintable margin on " + std::string(paper.ppdName) + " (" +
                        Millimetres(size.left) + " left, " + Millimetres(size.top) + " top, " +
                        Millimetres(size.right) + " right, " + Millimetres(size.bottom) + " bottom); it spans " +
                        Millimetres(p.left) + " to " + Millimetres(p.right) + " from the left edge and " +
                        Millimetres(p.top) + " to " + Millimetres(p.bottom) +
                        " from the top: move it with --left and --top");
}

} // namespace

std::vector<std::string> QueueProblems(http_t *http, cups_dest_t *dest, cups_dinfo_t *info,
                                       const SymbolPlacement &placement) {
    std::vector<std::string> problems;
    const PaperSize paper = PaperSizeOf(placement.paper);
    CheckPaper(cupsFindDestSupported(http, dest, info, CUPS_MEDIA), paper, &problems);
    CheckResolution(cupsFindDestSupported(http, dest, info, "printer-resolution"), placement.dpiX, placement.dpiY,
                    &problems);
    cups_size_t size;
    // `size` is filled only when the lookup succeeds, so margins are not judged for a paper CUPS
    // has no size for.
    if (cupsGetDestMediaByName(http, dest, info, paper.pwgName, CUPS_MEDIA_FLAGS_DEFAULT, &size))
        CheckMargins(size, placement, paper, &problems);
    return problems;
}

} // namespace dw
