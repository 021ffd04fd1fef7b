#pragma once
/* Test-only page images for the frame locator: FillGrid symbols placed on a grey page,
 * turned about a point, scanned down by area averaging, with pseudo text beside them. */
#include "dotweave/dotweave.h"
#include "dotweave/framing.h"
#include "tests/support/test_symbol.h"

#include <array>
#include <cstdint>
#include <vector>

namespace dw::test {

struct PointF {
    double x, y;
};

/* An 8-bit grey page; row r starts at r * stride. */
struct GreyPage {
    int width = 0, height = 0, stride = 0;
    std::vector<uint8_t> pixels;

    GreyPage(int w, int h, uint8_t paper = 235, int padding = 0);
    uint8_t &At(int x, int y) { return pixels[size_t(y) * size_t(stride) + size_t(x)]; }
    uint8_t At(int x, int y) const { return pixels[size_t(y) * size_t(stride) + size_t(x)]; }
};

/* Where a bitmap goes on the page: its pixel (0, 0) corner at origin, turned by angle
 * degrees (clockwise on the page, y downward) about that corner. */
struct Placement {
    PointF origin{0, 0};
    double angleDegrees = 0;

    PointF Map(PointF bitmapPoint) const;
};

/* Draws the 1-bit bitmap (1 = white) onto the page, white as `paper` and black as `ink`,
 * sampling the bitmap bilinearly at the inverse transform of each page pixel centre. */
void PlaceBitmap(GreyPage &page, const MonoBitmap &bitmap, const Placement &where, uint8_t ink = 30,
                 uint8_t paper = 235);

/* The four corners of a FillGrid bitmap's frame, the middle of its two outlines, on the
 * page: top left, top right, bottom right, bottom left. */
std::array<PointF, 4> TrueCorners(const MonoBitmap &bitmap, const Placement &where);

/* A 3 x 3 binomial blur, as a scanner's optics soften edges. */
void Blur(GreyPage &page);

/* Halves the page by averaging 2 x 2 pixels, as a 300 dpi scan of a 600 dpi print. */
GreyPage Downscale2(const GreyPage &page);

/* Lines of pseudo text: glyph-sized blocks of random strokes, seeded. */
void DrawText(GreyPage &page, int x, int y, int width, int lines, int glyphHeight, uint32_t seed, uint8_t ink = 30);

/* 1-bit copy of the page (grey above 128 is a 1-bit), most significant bit first. */
struct BitPage {
    int width = 0, height = 0, bytesPerLine = 0;
    std::vector<uint8_t> bits;
};
BitPage ToBits(const GreyPage &page, int extraBytesPerLine = 0);

/* A FillGrid symbol at ECC level 10 for the given resolutions, characters per line and
 * payload length; throws when the writer refuses. */
Symbol MakeSymbol(uint16_t printDpi, uint16_t scanDpi, uint16_t charsPerLine, uint32_t payloadLength, uint32_t seed);

/* Largest distance from a candidate's corners to the true ones (reported corners are
 * pixel indices, compared at their centres). */
double CornerError(const ::FrameCorners &c, const std::array<PointF, 4> &truth);

} // namespace dw::test
