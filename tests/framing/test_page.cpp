/*
 * Makes synthetic scans for the frame search and the true corners to judge its answers by. A test
 * makes a symbol, places it on a grey page, may add pseudo text, blurs or halves the page, and
 * takes a 1-bit copy last. Drawing and expected corners share one Placement, so they agree on
 * where the symbol lies. Drawing and blurring change the page in place, while halving and the
 * 1-bit copy return new objects.
 */
#include "test_page.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <stdexcept>

namespace dw::test {
namespace {

constexpr double kPi = 3.14159265358979323846;

bool White(const MonoBitmap &b, int x, int y) {
    // Outside the bitmap counts as white, so samples that straddle its border blend into paper and
    // callers need no clipping.
    if (x < 0 || y < 0 || x >= b.width || y >= b.height) return true;
    return (b.bits[size_t(y) * size_t(b.bytesPerLine) + size_t(x / 8)] >> (7 - x % 8)) & 1;
}

} // namespace

GreyPage::GreyPage(int w, int h, uint8_t paper, int padding)
    : width(w), height(h), stride(w + padding), pixels(size_t(w + padding) * size_t(h), paper) {}

PointF Placement::Map(PointF b) const {
    // With y downward a positive angle turns clockwise: at 90 degrees the point (1, 0) lands one
    // pixel below the origin.
    const double a = angleDegrees * kPi / 180, c = std::cos(a), s = std::sin(a);
    return PointF{origin.x + c * b.x - s * b.y, origin.y + s * b.x + c * b.y};
}

void PlaceBitmap(GreyPage &page, const MonoBitmap &bitmap, const Placement &where, uint8_t ink, uint8_t paper) {
    const double a = where.angleDegrees * kPi / 180, c = std::cos(a), s = std::sin(a);
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    for (PointF corner : {PointF{0, 0}, PointF{double(bitmap.width), 0}, PointF{0, double(bitmap.height)},
                          PointF{double(bitmap.width), double(bitmap.height)}}) {
        const PointF p = where.Map(corner);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // The box around the four turned corners limits the work to pixels the bitmap can reach. The
    // extra pixel on each side keeps the blended border, and the clipping keeps At() inside the
    // page.
    const int x0 = std::max(0, int(std::floor(minX)) - 1), x1 = std::min(page.width, int(std::ceil(maxX)) + 1);
    const int y0 = std::max(0, int(std::floor(minY)) - 1), y1 = std::min(page.height, int(std::ceil(maxY)) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            /* inverse rotation of the pixel centre, then bilinear between bitmap pixel centres */
            const double dx = x + 0.5 - where.origin.x, dy = y + 0.5 - where.origin.y;
            // The transposed rotation undoes Map. Taking off 0.5 puts whole numbers on bitmap
            // pixel centres, so an unturned bitmap at a whole-pixel origin is copied exactly: with
            // the origin at 0, x = 3 gives bx = 3 and fx = 0.
            const double bx = c * dx + s * dy - 0.5, by = -s * dx + c * dy - 0.5;
            const int ix = int(std::floor(bx)), iy = int(std::floor(by));
            // Index -1 stays in because its right or lower neighbour, 0, belongs to the bitmap;
            // further out none of the four samples does.
            if (ix < -1 || iy < -1 || ix >= bitmap.width || iy >= bitmap.height) continue;
            const double fx = bx - ix, fy = by - iy;
            auto v = [&](int px, int py) { return White(bitmap, px, py) ? 1.0 : 0.0; };
            const double white = v(ix, iy) * (1 - fx) * (1 - fy) + v(ix + 1, iy) * fx * (1 - fy) +
                                 v(ix, iy + 1) * (1 - fx) * fy + v(ix + 1, iy + 1) * fx * fy;
            const double grey = ink + (paper - ink) * white;
            // The darker value wins, so the white margin of a bitmap doesn't erase ink drawn there
            // before.
            page.At(x, y) = uint8_t(std::lround(std::min<double>(page.At(x, y), grey)));
        }
}

std::array<PointF, 4> TrueCorners(const MonoBitmap &b, const Placement &where) {
    // The inset is a fixed 15 pixels, not derived from size or resolution, so it has to follow the
    // margin and outlines the symbols are drawn with.
    const double l = 15, t = 15, r = b.width - 15, d = b.height - 15;
    return {where.Map({l, t}), where.Map({r, t}), where.Map({r, d}), where.Map({l, d})};
}

void Blur(GreyPage &page) {
    // The sums read an untouched copy; reading the page itself would mix in neighbours already
    // blurred. The outermost rows and columns keep their values, as the window doesn't fit there.
    const GreyPage src = page;
    for (int y = 1; y + 1 < page.height; ++y)
        for (int x = 1; x + 1 < page.width; ++x) {
            int sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    sum += src.At(x + dx, y + dy) * (2 - std::abs(dx)) * (2 - std::abs(dy));
            // The weights add up to 16, and the 8 rounds. A lone pixel of 30 on paper of 235
            // becomes (12 * 235 + 4 * 30 + 8) / 16 = 184.
            page.At(x, y) = uint8_t((sum + 8) / 16);
        }
}

GreyPage Downscale2(const GreyPage &page) {
    // An odd last row or column is dropped, and the copy has no padding whatever the source's
    // stride.
    GreyPage out(page.width / 2, page.height / 2);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const int sum = page.At(2 * x, 2 * y) + page.At(2 * x + 1, 2 * y) + page.At(2 * x, 2 * y + 1) +
                            page.At(2 * x + 1, 2 * y + 1);
            out.At(x, y) = uint8_t((sum + 2) / 4);
        }
    return out;
}

void DrawText(GreyPage &page, int x, int y, int width, int lines, int glyphHeight, uint32_t seed, uint8_t ink) {
    std::mt19937 rng(seed);
    // Height 30 gives strokes of 4 pixels and glyphs 18 wide; the grid cells then lie 6 apart,
    // which leaves gaps of 2.
    const int stroke = std::max(1, glyphHeight / 7), glyphWidth = glyphHeight * 3 / 5;
    for (int line = 0; line < lines; ++line) {
        const int top = y + line * glyphHeight * 2;
        for (int gx = x; gx + glyphWidth <= x + width;) {
            // The raw generator with a remainder gives the same text on every platform, which the
            // standard distributions don't promise. Adding or reordering draws changes all text
            // after them.
            if (rng() % 6 == 0) { /* a space between words */
                gx += glyphWidth;
                continue;
            }
            /* a glyph: a 3 x 5 grid of strokes, each on or off */
            for (int cy = 0; cy < 5; ++cy)
                for (int cx = 0; cx < 3; ++cx) {
                    if (rng() % 2) continue;
                    for (int py = 0; py < stroke; ++py)
                        for (int px = 0; px < stroke; ++px) {
                            const int ux = gx + cx * glyphWidth / 3 + px, uy = top + cy * glyphHeight / 5 + py;
                            if (ux >= 0 && uy >= 0 && ux < page.width && uy < page.height) page.At(ux, uy) = ink;
                        }
                }
            gx += glyphWidth + stroke;
        }
    }
}

BitPage ToBits(const GreyPage &page, int extraBytesPerLine) {
    BitPage b;
    b.width = page.width;
    b.height = page.height;
    // Rounds up to whole bytes: 2100 pixels take 263. Fill bits and extra bytes stay 0, which
    // reads as ink, so a reader that runs past the width sees black.
    b.bytesPerLine = (page.width + 7) / 8 + extraBytesPerLine;
    b.bits.assign(size_t(b.bytesPerLine) * size_t(b.height), 0);
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.At(x, y) > 128)
                b.bits[size_t(y) * size_t(b.bytesPerLine) + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
    return b;
}

Symbol MakeSymbol(uint16_t printDpi, uint16_t scanDpi, uint16_t charsPerLine, uint32_t payloadLength, uint32_t seed) {
    SymbolSpec spec;
    spec.scan = scanDpi;
    spec.printX = spec.printY = printDpi;
    spec.chars = charsPerLine;
    spec.length = payloadLength;
    spec.level = 10;
    spec.seed = seed;
    Symbol s;
    if (!MakeSymbol(spec, &s)) throw std::runtime_error("the writer refused the symbol");
    return s;
}

double CornerError(const ::FrameCorners &c, const std::array<PointF, 4> &truth) {
    const int32_t xy[4][2] = {{c.x0, c.y0}, {c.x1, c.y1}, {c.x2, c.y2}, {c.x3, c.y3}};
    double worst = 0;
    for (int i = 0; i < 4; ++i)
        worst = std::max(worst, std::hypot(xy[i][0] + 0.5 - truth[i].x, xy[i][1] + 0.5 - truth[i].y));
    return worst;
}

} // namespace dw::test
