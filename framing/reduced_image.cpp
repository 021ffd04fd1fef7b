/* The working image of a page reduced by a whole factor: one pixel of the page for every
 * factor x factor block, the block's middle one, so that the light share and the texture of
 * a symbol's cells stay as they are on the page (an average would grey small cells out). */
#include "framing/working_image.h"

#include "framing/split_rows.h"

#include <cstring>

namespace dw {
namespace {

/* One row, every `Step`th pixel: a constant step and pointers that do not alias let the
 * compiler gather and compare a vector of pixels at a time. */
template <size_t Step>
void LightRowEvery(const uint8_t *__restrict in, uint8_t *__restrict out, size_t width, uint8_t threshold) {
    for (size_t x = 0; x < width; ++x) out[x] = in[x * Step] > threshold ? 1 : 0;
}

} // namespace

void WorkingImage::ConvertGreyReduced(const uint8_t *image, uint16_t bytesPerLine, int factor, uint8_t threshold) {
    uint8_t *out = pixels_.Data();
    const size_t width = width_, step = size_t(factor), middle = step / 2;
    InPieces(PiecesFor(int64_t(width) * height_ * factor * factor), height_, [&](int, int64_t first, int64_t last) {
        for (size_t r = size_t(first); r < size_t(last); ++r) {
            const uint8_t *in = image + (r * step + middle) * bytesPerLine + middle;
            uint8_t *row = out + r * width;
            if (step == 2)
                LightRowEvery<2>(in, row, width, threshold);
            else if (step == 4)
                LightRowEvery<4>(in, row, width, threshold);
            else
                for (size_t x = 0; x < width; ++x) row[x] = in[x * step] > threshold ? 1 : 0;
        }
    });
    stride_ = width_;
    std::memset(out + width * height_, 0, pixels_.Size() - width * height_);
}

void WorkingImage::ConvertBitsReduced(const uint8_t *image, uint16_t bytesPerLine, int factor) {
    uint8_t *out = pixels_.Data();
    const size_t width = width_, step = size_t(factor), middle = step / 2;
    for (size_t r = 0; r < height_; ++r) {
        const uint8_t *in = image + (r * step + middle) * bytesPerLine;
        for (size_t x = 0; x < width; ++x) {
            const size_t bit = x * step + middle;
            *out++ = (in[bit / 8] >> (7 - bit % 8)) & 1;
        }
    }
    stride_ = width_;
    std::memset(out, 0, pixels_.Size() - width * height_);
}

} // namespace dw
