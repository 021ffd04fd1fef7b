/* The working image of a small page enlarged twice, every pixel a 2 x 2 block: a symbol of
 * fewer map cells than the search analyses gets four times as many. */
#include "framing/working_image.h"

#include <cstring>

namespace dw {

void WorkingImage::ConvertGreyEnlarged(const uint8_t *image, uint16_t bytesPerLine, uint8_t threshold) {
    uint8_t *out = pixels_.Data();
    const size_t width = width_;
    for (size_t r = 0; r < height_; ++r) {
        uint8_t *row = out + r * width;
        if (r % 2 == 1) { /* the second row of a block is the first again */
            std::memcpy(row, row - width, width);
            continue;
        }
        const uint8_t *in = image + (r / 2) * bytesPerLine;
        for (size_t x = 0; x + 1 < width; x += 2) row[x] = row[x + 1] = in[x / 2] > threshold ? 1 : 0;
        if (width % 2 == 1) row[width - 1] = in[width / 2] > threshold ? 1 : 0;
    }
    stride_ = width_;
    std::memset(out + width * height_, 0, pixels_.Size() - width * height_);
}

void WorkingImage::ConvertBitsEnlarged(const uint8_t *image, uint16_t bytesPerLine) {
    uint8_t *out = pixels_.Data();
    const size_t width = width_;
    for (size_t r = 0; r < height_; ++r) {
        uint8_t *row = out + r * width;
        if (r % 2 == 1) {
            std::memcpy(row, row - width, width);
            continue;
        }
        const uint8_t *in = image + (r / 2) * bytesPerLine;
        for (size_t x = 0; x < width; ++x) row[x] = (in[x / 16] >> (7 - (x / 2) % 8)) & 1;
    }
    stride_ = width_;
    std::memset(out + width * height_, 0, pixels_.Size() - width * height_);
}

} // namespace dw
