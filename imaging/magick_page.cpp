/*
 * Converts pages to Magick++ images and back. Outward, each row is expanded into the pixel cache
 * before type, depth and density are set. Inward, the image is turned upright and checked against
 * the limits, then exported in bands of rows that become grey bytes or single bits.
 */
#include "imaging/magick_page.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "imaging/image_limits.h"
#include "imaging/grey_rows.h"
#include "imaging/ink_grey.h"

namespace dw {

namespace {

// Gives 0 for unknown units. A density of 118.11 per centimetre becomes 299.9994 and rounds to
// 300.
uint32_t DotsPerInch(double resolution, Magick::ResolutionType units) {
    double dpi = 0;
    if (units == Magick::PixelsPerInchResolution)
        dpi = resolution;
    else if (units == Magick::PixelsPerCentimeterResolution)
        dpi = resolution * 2.54;
    // The negated test also catches NaN, which compares false with everything; the upper bound
    // keeps the rounded value within uint32_t.
    if (!(dpi > 0) || dpi > 1e6) return 0;
    return uint32_t(std::lround(dpi));
}

} // namespace

Magick::Image MagickFromPage(const PageImage &page) {
    const unsigned w = unsigned(page.width), h = unsigned(page.height);
    /* Pixels go in through the pixel cache: an image built by importing an
     * intensity map crashes the PCX coder of GraphicsMagick 1.3.40. */
    Magick::Image image(Magick::Geometry(w, h), Magick::Color("white"));
    // Gives this image its own copy of any shared data before its pixels are written directly.
    image.modifyImage();
    image.classType(Magick::DirectClass);
    for (unsigned y = 0; y < h; ++y) {
        const uint8_t *row = page.pixels.data() + size_t(y) * size_t(page.bytesPerLine);
        Magick::PixelPacket *to = image.getPixels(0, int(y), w, 1);
        for (unsigned x = 0; x < w; ++x) {
            // Pixel 10 of a 1-bit row is in byte 1, shifted down by 5; a set bit is white.
            const uint8_t grey = page.bitsPerPixel == 1 ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0) : row[x];
            // Scales a byte to the library's quantum depth: with 16-bit quanta the factor is 257,
            // so 255 becomes 65535.
            to[x].red = to[x].green = to[x].blue = Magick::Quantum(MaxRGB / 255 * grey);
            to[x].opacity = OpaqueOpacity;
        }
        // Stores the row in the cache; without it the next getPixels could discard what was
        // written.
        image.syncPixels();
    }
    if (page.bitsPerPixel == 1) {
        image.type(Magick::BilevelType);
        image.depth(1);
    } else {
        image.type(Magick::GrayscaleType);
        image.depth(8);
    }
    if (page.dpiX != 0 && page.dpiY != 0) {
        image.resolutionUnits(Magick::PixelsPerInchResolution);
        image.density(Magick::Geometry(page.dpiX, page.dpiY));
    }
    return image;
}

bool PageFromMagick(Magick::Image &image, PageImage *out, std::string *error) {
    const Magick::OrientationType orientation = image.orientation();
    // Done before the size is read, since a quarter turn swaps width and height.
    if (orientation != Magick::UndefinedOrientation && orientation != Magick::TopLeftOrientation) image.autoOrient();
    const uint64_t w = image.columns(), h = image.rows();
    if (w == 0 || h == 0) {
        *error = "the image is empty";
        return false;
    }
    if (!WithinImageLimits(w, h, error)) return false;
    const bool bilevel = image.type() == Magick::BilevelType;
    const bool matte = image.matte();
    const uint32_t dpiX = DotsPerInch(image.xResolution(), image.resolutionUnits());
    const uint32_t dpiY = DotsPerInch(image.yResolution(), image.resolutionUnits());
    // Built locally and moved to *out at the end, so a failure or an exception on the way leaves
    // *out as it was.
    PageImage page = BlankPage(int32_t(w), int32_t(h), bilevel ? 1 : 8);
    // The resolution is kept only when both directions have one, so a page never carries half of
    // it.
    page.dpiX = dpiX && dpiY ? dpiX : 0;
    page.dpiY = dpiX && dpiY ? dpiY : 0;

    /* A colour page becomes the grey in which its ink stands out most, judged on a sample
     * of its pixels over white paper; grey and black-ink pages keep GraphicsMagick's intensity. */
    const Magick::ImageType type = bilevel ? Magick::BilevelType : image.type();
    GreyFrom from = GreyFrom::kLuma;
    if (type != Magick::BilevelType && type != Magick::GrayscaleType && type != Magick::GrayscaleMatteType) {
        InkContrast contrast;
        std::vector<uint8_t> sample(w * 4);
        for (uint64_t y = 0; y < h; y += kInkSampleRows) {
            image.write(0, int(y), unsigned(w), 1, "RGBA", Magick::CharPixel, sample.data());
            for (uint64_t x = 0; x < w; x += kInkSampleColumns) {
                const uint8_t *p = &sample[x * 4];
                contrast.Add(OverWhite(p[0], p[3]), OverWhite(p[1], p[3]), OverWhite(p[2], p[3]));
            }
        }
        from = contrast.Choose();
    }

    /* Grey (and alpha) a band of rows at a time, so the only full copy is the page. */
    const bool channel = from != GreyFrom::kLuma;
    // RGBA when a colour mix was chosen, intensity with alpha when the image has a matte, else
    // intensity alone. The export map and the reads of p below must agree with this count.
    const uint64_t channels = channel ? 4 : matte ? 2 : 1;
    // About 1 MiB a band: 5000 one-channel pixels a row give 209 rows. At least one row is taken,
    // or a very wide image would make the loop step zero.
    const uint64_t bandRows = std::max<uint64_t>(1, (uint64_t(1) << 20) / (w * channels));
    std::vector<uint8_t> band(std::min(bandRows, h) * w * channels);
    for (uint64_t top = 0; top < h; top += bandRows) {
        // The last band holds only the rows that are left.
        const uint64_t rows = std::min(bandRows, h - top);
        image.write(0, int(top), unsigned(w), unsigned(rows),
                    channel ? "RGBA"
                    : matte ? "IA"
                            : "I",
                    Magick::CharPixel, band.data());
        for (uint64_t y = 0; y < rows; ++y) {
            const uint8_t *pixels = band.data() + y * w * channels;
            uint8_t *row = page.pixels.data() + (top + y) * uint64_t(page.bytesPerLine);
            for (uint64_t x = 0; x < w; ++x) {
                const uint8_t *p = pixels + x * channels;
                // Without an exported alpha the pixel counts as opaque.
                const unsigned alpha = channel ? p[3] : matte ? p[1] : 255u;
                /* transparent areas are bare paper */
                unsigned grey = channel ? GreyOf(from, OverWhite(p[0], alpha), OverWhite(p[1], alpha),
                                                 OverWhite(p[2], alpha))
                                        : OverWhite(p[0], alpha);
                // The 1-bit page starts white, so only dark pixels clear their bit, and the fill
                // bits stay 1. Grey 127 turns black and 128 stays white; pixel 10 clears mask 0x20
                // in byte 1.
                if (!bilevel)
                    row[x] = uint8_t(grey);
                else if (grey < 128)
                    row[x >> 3] &= uint8_t(~(0x80u >> (x & 7)));
            }
        }
    }
    *out = std::move(page);
    return true;
}

} // namespace dw
