/*
 * Keeps the page as one byte per pixel, 1 for light and 0 for ink, in rows that follow each other
 * at the stride. Obtain comes first, as it sets the size and gets the buffer; a conversion then
 * fills it from 1-bit or grey input and zeroes the spare tail. BlockHasInk reads the result, and
 * Paint turns rectangles of it light.
 */
#include "framing/working_image.h"

#include "framing/split_rows.h"

#include <algorithm>
#include <cstring>

namespace dw {

bool WorkingImage::Obtain(uint16_t width, uint16_t height, MemoryBudget &budget) {
    width_ = width;
    height_ = height;
    stride_ = width;
    /* not zeroed: the conversion writes the rows, then zeroes what lies after them */
    return pixels_.Obtain((size_t(width) + 31) * height, budget, false);
}

void WorkingImage::Clear() { std::memset(pixels_.Data(), 0, pixels_.Size()); }

namespace {

/* The bytes from `written` to the end of the buffer: 0, as the spare bytes must read. */
void ZeroFrom(uint8_t *data, size_t written, size_t size) { std::memset(data + written, 0, size - written); }

} // namespace

void WorkingImage::ConvertBits(const uint8_t *image, uint16_t bytesPerLine) {
    const size_t rowBytes = width_ / 8;
    uint8_t *out = pixels_.Data();
    for (size_t r = 0; r < height_; ++r) {
        const uint8_t *in = image + r * bytesPerLine;
        for (size_t b = 0; b < rowBytes; ++b)
            for (int bit = 7; bit >= 0; --bit) *out++ = (in[b] >> bit) & 1;
    }
    // Only whole input bytes are unpacked, so a width of 1003 becomes 1000; the stride must
    // follow, as the rows were written without gaps.
    width_ = uint16_t(rowBytes * 8);
    stride_ = width_;
    ZeroFrom(pixels_.Data(), size_t(out - pixels_.Data()), pixels_.Size());
}

namespace {

/* One row: separate pointers that do not alias, so that the compiler compares a vector of
 * pixels at a time. */
void LightRow(const uint8_t *__restrict in, uint8_t *__restrict out, size_t width, uint8_t threshold) {
    for (size_t x = 0; x < width; ++x) out[x] = in[x] > threshold ? 1 : 0;
}

} // namespace

void WorkingImage::ConvertGrey(const uint8_t *image, uint16_t bytesPerLine, int threshold) {
    uint8_t *out = pixels_.Data();
    const size_t width = width_;
    InPieces(PiecesFor(int64_t(width) * height_), height_, [&](int, int64_t first, int64_t last) {
        for (size_t r = size_t(first); r < size_t(last); ++r) {
            uint8_t *row = out + r * width;
            // Both extremes are settled before the cast to a byte: 256 would wrap to 0 and turn
            // nearly everything light, though no grey value exceeds it.
            if (threshold >= 255)
                std::memset(row, 0, width);
            else if (threshold < 0)
                std::memset(row, 1, width);
            else
                LightRow(image + r * bytesPerLine, row, width, uint8_t(threshold));
        }
    });
    stride_ = width_;
    ZeroFrom(out, width * height_, pixels_.Size());
}

bool WorkingImage::BlockHasInk(int64_t x, int64_t y, int w, int h) const {
    for (int j = 0; j < h; ++j) {
        const int64_t start = (y + j) * stride_ + x;
        if (Holds(start, start + w - 1)) {
            // One scan for a 0 byte stands in for w separate calls of Ink.
            const uint8_t *row = pixels_.Data() + start;
            if (std::memchr(row, 0, size_t(w)) != nullptr) return true;
        } else {
            for (int i = 0; i < w; ++i)
                if (Ink(x + i, y + j)) return true;
        }
    }
    return false;
}

void WorkingImage::Paint(int64_t x0, int64_t x1, int64_t y0, int64_t y1) {
    x0 = std::max<int64_t>(x0, 0);
    y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, width_);
    y1 = std::min<int64_t>(y1, height_);
    // An empty span must stop here, since a negative x1 - x0 would become a huge size_t in memset;
    // an empty y range merely skips the loop.
    if (x0 >= x1) return;
    for (int64_t y = y0; y < y1; ++y) std::memset(pixels_.Data() + y * stride_ + x0, 1, size_t(x1 - x0));
}

} // namespace dw
