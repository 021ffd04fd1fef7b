/*
 * Paints all damage with two shapes: a capsule, which serves for blots and scratches, and a run of
 * whole rows. Canvas hides whether the target is a 1-bit bitmap or a page, so each shape is
 * written once and the public overloads only choose the canvas and the measurements.
 */
#include "channel/damage.h"

#include <algorithm>
#include <cmath>

namespace dw::channel {

namespace {

/* The pixels of a MonoBitmap or a PageImage, painted black or white. */
struct Canvas {
    // Borrowed from the image, which must outlive the canvas.
    uint8_t *bits;
    int64_t width, height, bytesPerLine;
    bool oneBit;

    void Paint(int64_t x, int64_t y, Ink ink) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t *row = bits + y * bytesPerLine;
        // In a 1-bit row the leftmost pixel is the highest bit and a set bit is white: x = 10 is
        // mask 0x20 of byte 1.
        if (!oneBit)
            row[x] = ink == Ink::White ? 255 : 0;
        else if (ink == Ink::White)
            row[x >> 3] |= uint8_t(0x80u >> (x & 7));
        else
            row[x >> 3] &= uint8_t(~(0x80u >> (x & 7)));
    }
};

Canvas CanvasOf(MonoBitmap &bitmap) { return {bitmap.bits, bitmap.width, bitmap.height, bitmap.bytesPerLine, true}; }

Canvas CanvasOf(PageImage &page) {
    /* A page whose pixels are short of its geometry is left alone. */
    const bool whole = page.pixels.size() >=
                       size_t(std::max(0, page.bytesPerLine)) * size_t(std::max(0, page.height));
    return {page.pixels.data(), whole ? page.width : 0, whole ? page.height : 0, page.bytesPerLine,
            page.bitsPerPixel == 1};
}

/* A coordinate cut down to [0, limit] before it becomes an index. */
int64_t Clip(double v, int64_t limit) { return int64_t(std::clamp(v, 0.0, double(limit))); }

/* Every pixel whose centre lies within `radius` of the segment (x0,y0)-(x1,y1). */
void PaintCapsule(const Canvas &canvas, double x0, double y0, double x1, double y1, double radius, Ink ink) {
    // The negated test also refuses a NaN radius, and one NaN or infinite argument makes the whole
    // sum non-finite.
    if (canvas.bits == nullptr || !(radius > 0) || !std::isfinite(x0 + y0 + x1 + y1 + radius)) return;
    // The left edge may clip to the width but the right only to width - 1, so a shape wholly to
    // the right gives an empty loop. Top and bottom work the same way.
    const int64_t left = Clip(std::floor(std::min(x0, x1) - radius), canvas.width);
    const int64_t right = Clip(std::ceil(std::max(x0, x1) + radius), canvas.width - 1);
    const int64_t top = Clip(std::floor(std::min(y0, y1) - radius), canvas.height);
    const int64_t bottom = Clip(std::ceil(std::max(y0, y1) + radius), canvas.height - 1);
    const double dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
    for (int64_t y = top; y <= bottom; ++y)
        for (int64_t x = left; x <= right; ++x) {
            const double px = double(x) + 0.5 - x0, py = double(y) + 0.5 - y0;
            // t is the nearest point's place along the segment, held to its ends. For (0,0)-(10,0)
            // and pixel (12, 0), t = 1.25 becomes 1 and the squared distance is 2.5² + 0.5² = 6.5.
            // Without length, t stays 0 and the shape is a disc.
            const double t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0.0;
            const double ex = px - t * dx, ey = py - t * dy;
            if (ex * ex + ey * ey <= radius * radius) canvas.Paint(x, y, ink);
        }
}

void PaintRows(const Canvas &canvas, int32_t first, int32_t count, Ink ink) {
    if (canvas.bits == nullptr) return;
    // The sum is taken in 64 bits so that a large first and count cannot overflow. First -2 with
    // count 5 paints rows 0 to 2.
    const int64_t from = std::max<int64_t>(0, first), to = std::min<int64_t>(canvas.height, int64_t(first) + count);
    for (int64_t y = from; y < to; ++y)
        for (int64_t x = 0; x < canvas.width; ++x) canvas.Paint(x, y, ink);
}

} // namespace

void InkBlot(MonoBitmap &bitmap, double cx, double cy, double radius, Ink ink) {
    PaintCapsule(CanvasOf(bitmap), cx, cy, cx, cy, radius, ink);
}

void InkBlot(PageImage &page, double cx, double cy, double radius, Ink ink) {
    PaintCapsule(CanvasOf(page), cx, cy, cx, cy, radius, ink);
}

// Half the thickness is the capsule's radius, so the line has round ends that reach that far
// beyond both points.
void Scratch(MonoBitmap &bitmap, double x0, double y0, double x1, double y1, double thickness, Ink ink) {
    PaintCapsule(CanvasOf(bitmap), x0, y0, x1, y1, thickness / 2, ink);
}

void Scratch(PageImage &page, double x0, double y0, double x1, double y1, double thickness, Ink ink) {
    PaintCapsule(CanvasOf(page), x0, y0, x1, y1, thickness / 2, ink);
}

void LoseBand(MonoBitmap &bitmap, int32_t first, int32_t count, Ink ink) {
    PaintRows(CanvasOf(bitmap), first, count, ink);
}

void LoseBand(PageImage &page, int32_t first, int32_t count, Ink ink) {
    PaintRows(CanvasOf(page), first, count, ink);
}

} // namespace dw::channel
