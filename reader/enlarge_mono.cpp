/* 1-bit enlargement by 3/2: every odd pixel and every odd row appears twice. */
#include "reader/normalise.h"

#include <cstring>
#include <new>

namespace dw {

int32_t EnlargeMono(const PageView &in, OwnedImage *out) {
    if (!in.pixels) return -1;
    // Rounding down matches the copies made below: 5 pixels emit 1 + 2 + 1 + 2 + 1 = 7, and 5 * 3
    // / 2 is 7.
    const uint32_t width = in.width * 3 / 2, height = in.height * 3 / 2;
    if (width > 65535 || height > 65535) return -2;
    // Rows are padded to whole 4-byte units: 33 pixels take 8 bytes.
    const uint32_t stride = (width + 31) / 32 * 4;
    try {
        out->pixels.assign(size_t{stride} * height, 0xFF);
    } catch (const std::bad_alloc &) {
        return -2;
    }
    // The view points into out->pixels, so it holds only while that vector is neither resized nor
    // destroyed.
    out->view = PageView{out->pixels.data(), stride, width, height, 1};
    uint32_t outRow = 0;
    for (uint32_t r = 0; r < in.height; ++r) {
        const uint8_t *src = in.pixels + size_t{r} * in.bytesPerLine;
        uint8_t *dst = out->pixels.data() + size_t{outRow} * stride;
        unsigned acc = 0, bits = 0;
        size_t stored = 0;
        for (uint32_t k = 0; k < in.width; ++k) {
            const unsigned bit = (src[k / 8] >> (7 - k % 8)) & 1u;
            for (unsigned copies = (k & 1) ? 2 : 1; copies; --copies) {
                acc = (acc << 1) | bit;
                // Pixels shift in from the right, so the earliest of eight lands in bit 7, the
                // order the source is read in.
                if (++bits == 8) dst[stored++] = uint8_t(acc), acc = 0, bits = 0;
            }
        }
        /* A last incomplete byte stays unstored: its pixels keep the fill value 1. */
        ++outRow;
        // Input rows 0 to 3 fill output rows 0, 1-2, 3 and 4-5.
        if ((r & 1) && outRow < height) {
            std::memcpy(dst + stride, dst, stride);
            ++outRow;
        }
    }
    return 1;
}

} // namespace dw
