#pragma once
/* The one-byte-per-pixel working image: 1 for light, 0 for ink. */
#include "framing/buffer.h"

#include <cstdint>

namespace dw {

class WorkingImage {
public:
    /* (width + 31) x height bytes: the spare bytes after the last row let pixel blocks
     * that overhang the right edge be read; they stay 0. The rows are filled by one of the
     * conversions, or by Clear. */
    bool Obtain(uint16_t width, uint16_t height, MemoryBudget &budget);
    /* Every byte 0: an image of another depth is all ink. */
    void Clear();
    void Release() { pixels_.Release(); }

    /* 1-bit caller image, most significant bit first; only whole bytes of a row count,
     * so the stored width becomes a multiple of 8. */
    void ConvertBits(const uint8_t *image, uint16_t bytesPerLine);
    /* 8-bit caller image: grey above the threshold is light. */
    void ConvertGrey(const uint8_t *image, uint16_t bytesPerLine, int threshold);
    /* The same for a page `factor` times as wide and high as the obtained size (a 1-bit one
     * of factor x width bits a row at least): each pixel is the middle one of its block. */
    void ConvertGreyReduced(const uint8_t *image, uint16_t bytesPerLine, int factor, uint8_t threshold);
    void ConvertBitsReduced(const uint8_t *image, uint16_t bytesPerLine, int factor);
    /* The same for a page half as wide and high as the obtained size (1-bit: of width / 2
     * bits a row at least): each pixel of the page becomes a 2 x 2 block. */
    void ConvertGreyEnlarged(const uint8_t *image, uint16_t bytesPerLine, uint8_t threshold);
    void ConvertBitsEnlarged(const uint8_t *image, uint16_t bytesPerLine);

    uint16_t Width() const { return width_; }
    /* The bytes themselves, for loops that have checked their reach against Size(). */
    const uint8_t *Data() const { return pixels_.Data(); }
    size_t Size() const { return pixels_.Size(); }
    uint16_t Height() const { return height_; }
    uint16_t Stride() const { return stride_; }

    /* The byte at y * stride + x, as the row pitch addresses it: x beyond the row reads
     * the next row or the spare bytes. Anything outside the buffer reads as light. */
    uint8_t At(int64_t x, int64_t y) const {
        const int64_t i = y * stride_ + x;
        return i >= 0 && uint64_t(i) < pixels_.Size() ? pixels_[size_t(i)] : 1;
    }
    bool Ink(int64_t x, int64_t y) const { return At(x, y) == 0; }
    /* Whether the bytes at indices first to last (inclusive) all lie in the buffer: then a
     * loop may read them through Data() without At's check per pixel. */
    bool Holds(int64_t first, int64_t last) const {
        return first >= 0 && last >= first && uint64_t(last) < pixels_.Size();
    }
    /* Whether the block [x, x + w) x [y, y + h) holds an ink pixel. */
    bool BlockHasInk(int64_t x, int64_t y, int w, int h) const;
    /* Paints [x0, x1) x [y0, y1) light, clipped to the image. */
    void Paint(int64_t x0, int64_t x1, int64_t y0, int64_t y1);

private:
    Buffer<uint8_t> pixels_;
    uint16_t width_ = 0, height_ = 0, stride_ = 0;
};

} // namespace dw
