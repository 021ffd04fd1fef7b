#include "imaging/magick_page.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace dw {

namespace {

// Largest page we hand out: rows and sizes must stay within int32_t.
constexpr uint64_t kMaxPixels = uint64_t(1) << 30;

uint32_t DotsPerInch(double resolution, Magick::ResolutionType units)
{
    double dpi = 0;
    if (units == Magick::PixelsPerInchResolution)
        dpi = resolution;
    else if (units == Magick::PixelsPerCentimeterResolution)
        dpi = resolution * 2.54;
    if (!(dpi > 0) || dpi > 1e6)
        return 0;
    return uint32_t(std::lround(dpi));
}

} // namespace

Magick::Image MagickFromPage(const PageImage &page)
{
    const unsigned w = unsigned(page.width), h = unsigned(page.height);
    // Pixels go in through the pixel cache: an image built by importing an
    // intensity map crashes the PCX coder of GraphicsMagick 1.3.40.
    Magick::Image image(Magick::Geometry(w, h), Magick::Color("white"));
    image.modifyImage();
    image.classType(Magick::DirectClass);
    for (unsigned y = 0; y < h; ++y) {
        const uint8_t *row = page.pixels.data() + size_t(y) * size_t(page.bytesPerLine);
        Magick::PixelPacket *to = image.getPixels(0, int(y), w, 1);
        for (unsigned x = 0; x < w; ++x) {
            const uint8_t grey =
                page.bitsPerPixel == 1 ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0) : row[x];
            to[x].red = to[x].green = to[x].blue = Magick::Quantum(MaxRGB / 255 * grey);
            to[x].opacity = OpaqueOpacity;
        }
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

bool PageFromMagick(Magick::Image &image, PageImage *out, std::string *error)
{
    const Magick::OrientationType orientation = image.orientation();
    if (orientation != Magick::UndefinedOrientation && orientation != Magick::TopLeftOrientation)
        image.autoOrient();
    if (image.matte()) {
        // Transparent areas are bare paper.
        Magick::Image paper(Magick::Geometry(image.columns(), image.rows()), Magick::Color("white"));
        paper.composite(image, 0, 0, Magick::OverCompositeOp);
        paper.density(image.density());
        paper.resolutionUnits(image.resolutionUnits());
        image = paper;
    }
    const uint64_t w = image.columns(), h = image.rows();
    if (w == 0 || h == 0) {
        *error = "the image is empty";
        return false;
    }
    if (w * h > kMaxPixels || w > INT32_MAX / 8 || h > INT32_MAX / 8) {
        *error = "the image is too large (" + std::to_string(w) + " x " + std::to_string(h) + " pixels)";
        return false;
    }
    const bool bilevel = image.type() == Magick::BilevelType;
    std::vector<uint8_t> grey(w * h);
    image.write(0, 0, unsigned(w), unsigned(h), "I", Magick::CharPixel, grey.data());

    const uint32_t dpiX = DotsPerInch(image.xResolution(), image.resolutionUnits());
    const uint32_t dpiY = DotsPerInch(image.yResolution(), image.resolutionUnits());
    PageImage page = BlankPage(int32_t(w), int32_t(h), bilevel ? 1 : 8);
    page.dpiX = dpiX && dpiY ? dpiX : 0;
    page.dpiY = dpiX && dpiY ? dpiY : 0;
    for (uint64_t y = 0; y < h; ++y) {
        const uint8_t *from = grey.data() + y * w;
        uint8_t *row = page.pixels.data() + y * uint64_t(page.bytesPerLine);
        if (!bilevel) {
            std::copy(from, from + w, row);
            continue;
        }
        for (uint64_t x = 0; x < w; ++x)
            if (from[x] < 128)
                row[x >> 3] &= uint8_t(~(0x80u >> (x & 7)));
    }
    *out = std::move(page);
    return true;
}

} // namespace dw
