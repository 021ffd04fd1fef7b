/* DecreaseResolution: halves an image in place by keeping every second pixel of every
 * second row. */
#include "dotweave/reader.h"

#include <cstring>

namespace dw {
namespace {

void Halve(ReadParams *p) {
    const uint32_t width = p->width / 2u, height = p->height / 2u, oldStride = p->bytesPerLine;
    const bool oneBit = p->bitsPerPixel == 1;
    const uint32_t stride = oneBit ? ((width + 31) / 8) & ~3u : ((8 * width + 31) / 8) & ~3u;
    const uint32_t rowBytes = oneBit ? (p->width + 7u) / 8 : p->width;
    /* The caller's buffer holds height x bytesPerLine bytes: rows longer than before, or a
     * row pitch shorter than a row, would take the reads and writes past it. */
    if (!p->image || stride > oldStride || oldStride < rowBytes) return;
    uint8_t *image = const_cast<uint8_t *>(p->image);
    for (uint32_t r = 0; r < height; ++r) {
        const uint8_t *src = image + size_t{2 * r} * oldStride;
        uint8_t *dst = image + size_t{r} * stride;
        if (oneBit) {
            for (uint32_t b = 0; b < stride; ++b) {
                const unsigned hi = src[2 * b], lo = src[2 * b + 1];
                /* bits 7, 5, 3, 1 of each input byte: its pixels 0, 2, 4, 6 */
                unsigned v = 0;
                for (int bit = 7; bit >= 1; bit -= 2) v = (v << 1) | ((hi >> bit) & 1u);
                for (int bit = 7; bit >= 1; bit -= 2) v = (v << 1) | ((lo >> bit) & 1u);
                dst[b] = uint8_t(v);
            }
        } else {
            for (uint32_t x = 0; x < width; ++x) dst[x] = src[2 * x];
        }
    }
    std::memset(image + size_t{height} * stride, 0, size_t{height} * oldStride);
    p->width = uint16_t(width);
    p->height = uint16_t(height);
    p->bytesPerLine = uint16_t(stride);
}

} // namespace
} // namespace dw

extern "C" DW_API void DecreaseResolution(ReadParams *params) {
    if (params) dw::Halve(params);
}
