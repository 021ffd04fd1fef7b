/*
 * Simulates printing a symbol and scanning the sheet back into a page image. PrintAndScan checks
 * the request, lays out the page, sizes the scan and finds where the symbol's corners land, all
 * before the costly pixel work. Ink coverage is then averaged to scan resolution, rotated, turned
 * into grey levels, blurred and digitised; JPEG, thresholding and inversion follow in that order.
 * Refusals return false, and the result is handed over only on success.
 */
#include <cmath>
#include <exception>

#include "channel/area_average.h"
#include "channel/channel.h"
#include "channel/optics.h"
#include "channel/print_layout.h"
#include "channel/random.h"
#include "channel/rotation.h"

namespace dw::channel {

namespace {

/* Pages beyond this many scan pixels are refused rather than half-built. */
constexpr int64_t kMaxScanPixels = int64_t(1) << 28;

// Later steps lean on these limits: the resolutions are divisors, the severity indexes a table and
// the margin is rounded to an integer.
bool CheckRequest(const MonoBitmap &symbol, const ChannelOptions &options, std::string *error) {
    if (symbol.bits == nullptr || symbol.bitsPerPixel != 1 || symbol.width <= 0 || symbol.height <= 0 ||
        symbol.bytesPerLine < (int64_t(symbol.width) + 7) / 8) {
        *error = "the symbol is not a monochrome bitmap";
        return false;
    }
    if (options.printDpi < 50 || options.printDpi > 4800 || options.scanDpi < 50 || options.scanDpi > 4800) {
        *error = "resolutions must lie between 50 and 4800 dpi";
        return false;
    }
    // The cast turns negative values into huge ones, so a single comparison covers both ends of
    // the enum.
    if (static_cast<unsigned>(options.severity) > static_cast<unsigned>(Severity::Harsh)) {
        *error = "unknown severity";
        return false;
    }
    // NaN passes both tests on purpose: PrintAndScan takes it as a request for the severity's own
    // angle.
    if (std::isinf(options.rotationDegrees) || std::fabs(options.rotationDegrees) > 45) {
        *error = "the rotation must lie between -45 and 45 degrees";
        return false;
    }
    // The negated form refuses NaN as well, which could not be rounded to a number of dots.
    if (!(options.marginInches >= 0 && options.marginInches <= 10)) {
        *error = "the margin must lie between 0 and 10 inches";
        return false;
    }
    return true;
}

/* Black where the grey lies below the middle of paper and ink (twice the middle
 * given, to stay in integers); a negative page swaps the two. */
PageImage Threshold(const PageImage &grey, int twiceMiddle, bool negative) {
    // Only black pixels are touched, by clearing their bit, the leftmost pixel being the top bit
    // of its byte. With paper 225 and ink 40, twiceMiddle is 265: grey 132 doubles to 264 and is
    // black, 133 to 266 and is white.
    PageImage bilevel = BlankPage(grey.width, grey.height, 1);
    for (int32_t y = 0; y < grey.height; ++y) {
        const uint8_t *from = grey.pixels.data() + size_t(y) * size_t(grey.bytesPerLine);
        uint8_t *to = bilevel.pixels.data() + size_t(y) * size_t(bilevel.bytesPerLine);
        for (int32_t x = 0; x < grey.width; ++x)
            if ((2 * from[x] < twiceMiddle) != negative) to[x >> 3] &= uint8_t(~(0x80u >> (x & 7)));
    }
    return bilevel;
}

} // namespace

bool PrintAndScan(const MonoBitmap &symbol, const ChannelOptions &options, ChannelResult *out, std::string *error) {
    if (!CheckRequest(symbol, options, error)) return false;
    const SeverityParams &severity = SeverityTable(options.severity);
    const double degrees = std::isnan(options.rotationDegrees) ? severity.rotationDegrees : options.rotationDegrees;
    const double scale = double(options.scanDpi) / double(options.printDpi);
    /* Separate streams, so that switching the text off leaves the noise as it was. */
    Random textRandom(options.seed), noiseRandom(options.seed ^ 0x9E3779B9u);

    const int64_t margin = std::llround(options.marginInches * options.printDpi);
    const PrintLayout layout = MakePrintLayout(symbol, margin, options.printDpi, options.text, textRandom);
    // Rounded up so that a last partial pixel is kept: 1001 dots printed at 600 dpi and scanned at
    // 300 make 501 pixels, not 500.
    const int64_t width = (layout.width * options.scanDpi + options.printDpi - 1) / options.printDpi;
    const int64_t height = (layout.height * options.scanDpi + options.printDpi - 1) / options.printDpi;
    if (width * height > kMaxScanPixels || width > INT32_MAX / 8 || height > INT32_MAX / 8) {
        *error = "the scanned page would be too large";
        return false;
    }

    const PageRotation rotation(degrees, width, height);
    // Clockwise on the page from the symbol's top left; result.corners keeps this order.
    const double symbolCorners[4][2] = {{0, 0},
                                        {double(symbol.width), 0},
                                        {double(symbol.width), double(symbol.height)},
                                        {0, double(symbol.height)}};
    // Filled locally and moved to the caller at the end, so a failure on the way leaves *out
    // untouched.
    ChannelResult result;
    for (int i = 0; i < 4; ++i) {
        // These are outer edges of the symbol, not pixel centres, scaled by the exact ratio of
        // resolutions and not by the rounded page size.
        const double x = (double(layout.symbolX) + symbolCorners[i][0]) * options.scanDpi / options.printDpi;
        const double y = (double(layout.symbolY) + symbolCorners[i][1]) * options.scanDpi / options.printDpi;
        rotation.Forward(x, y, &result.corners[i][0], &result.corners[i][1]);
        if (result.corners[i][0] < 0 || result.corners[i][1] < 0 || result.corners[i][0] > double(width) ||
            result.corners[i][1] > double(height)) {
            *error = "the rotation turns the symbol off the page; give it a larger margin";
            return false;
        }
    }

    // The page-sized buffers are allocated in here; running out of memory becomes an error text
    // instead of an exception for the caller.
    try {
        // Microns to print dots, at 25400 microns an inch, and at most one dot: 15 microns at 600
        // dpi are about 0.35 dots.
        const double gain = std::min(1.0, severity.dotGainMicrons * options.printDpi / 25400.0);
        std::vector<float> grey = RotateCoverage(AreaAverage(layout, symbol, scale, gain, width, height), width,
                                                 height, rotation);
        // Coverage 0 becomes the paper level and 1 the ink level; half coverage with 225 and 40
        // gives 132.5.
        for (float &g : grey) g = float(severity.paperLevel) - g * float(severity.paperLevel - severity.inkLevel);
        // Blurring precedes the noise, which would otherwise be smoothed away with the edges.
        Blur(grey, width, height, severity.blurSigma);
        result.page = Digitise(grey, width, height, severity.noiseSigma, noiseRandom);
    } catch (const std::exception &e) {
        *error = std::string("the scan failed: ") + e.what();
        return false;
    }
    // Runs on the grey page, so compression errors can still flip pixels in the threshold below.
    if (options.jpeg && !JpegRoundTrip(result.page, severity.jpegQuality, error)) return false;
    if (options.oneBit)
        result.page = Threshold(result.page, severity.paperLevel + severity.inkLevel, options.negative);
    else if (options.negative)
        for (uint8_t &p : result.page.pixels) p = uint8_t(255 - p);
    // Set last, because Threshold puts a newly made page in place of the scanned one.
    result.page.dpiX = result.page.dpiY = options.scanDpi;
    *out = std::move(result);
    return true;
}

} // namespace dw::channel
