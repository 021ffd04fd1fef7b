/*
 * Holds a page as 8-bit grey while a decoder fills its rows, and settles its final form in Finish.
 * A page still marked bilevel is packed to one bit a pixel; any other is moved out as grey, after
 * TakeInkChannel has had its say if colour channels were recorded. CheckBilevel therefore has to
 * run before Finish.
 */
#include "imaging/grey_rows.h"

#include <utility>

#include "imaging/huge_pages.h"
#include "imaging/ink_grey.h"

namespace dw {

GreyRows::GreyRows(int32_t width, int32_t height, StoredAs stored) : bilevel_(stored != StoredAs::kGrey) {
    page_.width = width;
    page_.height = height;
    page_.bitsPerPixel = 8;
    page_.bytesPerLine = width;
    ReserveOnHugePages(&page_.pixels, size_t(width) * size_t(height));
    page_.pixels.resize(size_t(width) * size_t(height));
}

void GreyRows::CheckBilevel() {
    for (const uint8_t v : page_.pixels)
        if (v != 0 && v != 255) {
            bilevel_ = false;
            return;
        }
}

void GreyRows::TakeInkChannel() {
    InkContrast contrast;
    const size_t width = size_t(page_.width);
    for (size_t y = 0; y < size_t(page_.height); y += kInkSampleRows)
        for (size_t x = 0; x < width; x += kInkSampleColumns) {
            const uint8_t *c = &channels_[(y * width + x) * 3];
            contrast.Add(c[0], c[1], c[2]);
        }
    const GreyFrom from = contrast.Choose();
    // The rows already hold the intensity, so kLuma leaves them untouched.
    if (from != GreyFrom::kLuma)
        for (size_t i = 0; i < page_.pixels.size(); ++i)
            page_.pixels[i] = GreyOf(from, channels_[i * 3], channels_[i * 3 + 1], channels_[i * 3 + 2]);
    // Assigning a new vector gives the memory back, three bytes a pixel, where clear would keep
    // it.
    channels_ = std::vector<uint8_t>();
}

void GreyRows::Finish(PageImage *out) {
    if (!channels_.empty() && !bilevel_) TakeInkChannel();
    if (!bilevel_) {
        *out = std::move(page_);
        return;
    }
    PageImage mono = BlankPage(page_.width, page_.height, 1);
    mono.dpiX = page_.dpiX;
    mono.dpiY = page_.dpiY;
    for (int32_t y = 0; y < page_.height; ++y) {
        const uint8_t *from = Row(y);
        uint8_t *to = mono.pixels.data() + size_t(y) * size_t(mono.bytesPerLine);
        // The leftmost pixel is the highest bit and black is a cleared bit: x = 10 clears 0x20 in
        // byte 1.
        for (int32_t x = 0; x < page_.width; ++x)
            if (from[x] < 128) to[x >> 3] &= uint8_t(~(0x80u >> (x & 7)));
    }
    page_ = PageImage();
    *out = std::move(mono);
}

} // namespace dw
