/*
 * Holds the steps that follow the sampling of a scan: a blur on float grey levels, noise and
 * rounding into an 8-bit page, and a JPEG round trip that rewrites the page in place. ImageMagick
 * does the blur and the coding.
 */
#include "channel/optics.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "channel/random.h"
#include "imaging/magick_init.h"
#include "imaging/magick_page.h"

namespace dw::channel {

void Blur(std::vector<float> &grey, int64_t width, int64_t height, double sigma) {
    // Written as a negation so that NaN is skipped as well as zero.
    if (!(sigma > 0)) return;
    EnsureMagick();
    /* Grey levels travel as fractions of white. */
    std::vector<float> unit(grey.size());
    std::transform(grey.begin(), grey.end(), unit.begin(), [](float g) { return g / 255.0f; });
    Magick::Image image(unsigned(width), unsigned(height), "I", Magick::FloatPixel, unit.data());
    // The kernel reaches three sigmas, rounded up: sigma 0.7 gives a radius of 3.
    image.gaussianBlur(std::ceil(3 * sigma), sigma);
    image.write(0, 0, unsigned(width), unsigned(height), "I", Magick::FloatPixel, unit.data());
    std::transform(unit.begin(), unit.end(), grey.begin(), [](float u) { return u * 255.0f; });
}

PageImage Digitise(const std::vector<float> &grey, int64_t width, int64_t height, double noiseSigma, Random &random) {
    PageImage page = BlankPage(int32_t(width), int32_t(height), 8);
    for (size_t i = 0; i < grey.size(); ++i) {
        double g = grey[i];
        // One draw per pixel in row order, and none without noise, so this decides what later
        // users of the same generator get.
        if (noiseSigma > 0) g += noiseSigma * random.Normal();
        page.pixels[i] = uint8_t(std::lround(std::clamp(g, 0.0, 255.0)));
    }
    return page;
}

bool JpegRoundTrip(PageImage &page, int quality, std::string *error) {
    EnsureMagick();
    try {
        Magick::Image image = MagickFromPage(page);
        image.magick("JPEG");
        image.quality(unsigned(quality));
        Magick::Blob blob;
        image.write(&blob);
        Magick::Image back;
        back.read(blob);
        if (back.columns() != unsigned(page.width) || back.rows() != unsigned(page.height)) {
            *error = "the JPEG coder changed the page size";
            return false;
        }
        // Rows are written back to back, so the page must have no padding between them.
        back.write(0, 0, unsigned(page.width), unsigned(page.height), "I", Magick::CharPixel, page.pixels.data());
        return true;
    } catch (const std::exception &e) {
        *error = std::string("JPEG compression failed: ") + e.what();
        return false;
    }
}

} // namespace dw::channel
