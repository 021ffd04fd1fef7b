#pragma once
/* A small page image taken from a fuzzer's input: the geometry from its first bytes, the
 * pixels from the rest (repeated when short, so the geometry and the pixels mutate apart).
 * The buffer is exactly bytesPerLine x height bytes, so any read past it is caught. */
#include "fuzz/fuzz_input.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace dw::fuzz {

/* The reading targets' pages: a small symbol with its margin fits, and a read of a page
 * this size costs a millisecond or less under the sanitizers. */
inline constexpr uint32_t kMostFuzzSide = 256;

struct PageInput {
    uint32_t width = 0, height = 0, bytesPerLine = 0, bitsPerPixel = 8;
    std::vector<uint8_t> pixels;
};

/* Layout: u16 width, u16 height (each reduced to 0..maxSide), u8 row padding (0..15 bytes),
 * u8 pixel type (bit 0: 8-bit grey, else 1-bit), then pixels. A 1-bit row is (width + 7) / 8
 * bytes before the padding, or with wholeBytes only the width / 8 bytes of whole pixels. */
inline PageInput TakePage(FuzzInput &in, uint32_t maxSide, bool wholeBytes = false) {
    PageInput page;
    page.width = in.TakeInRange(0, maxSide);
    page.height = in.TakeInRange(0, maxSide);
    const uint32_t padding = in.Take<uint8_t>() % 16;
    page.bitsPerPixel = (in.Take<uint8_t>() & 1) ? 8 : 1;
    const uint32_t bitRow = wholeBytes ? page.width / 8 : (page.width + 7) / 8;
    page.bytesPerLine = (page.bitsPerPixel == 8 ? page.width : bitRow) + padding;
    page.pixels.resize(size_t{page.bytesPerLine} * page.height, 0xFF);
    if (!in.Empty())
        for (size_t i = 0; i < page.pixels.size(); i += in.RestSize())
            std::memcpy(page.pixels.data() + i, in.Rest(), std::min(in.RestSize(), page.pixels.size() - i));
    return page;
}

/* The bytes TakePage (with the same wholeBytes) turns back into this page of unpadded rows:
 * a seed. */
inline void AppendPage(std::vector<uint8_t> *out, uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                       const std::vector<uint8_t> &pixels, bool wholeBytes = false) {
    const uint8_t padding = wholeBytes && bitsPerPixel == 1 && width % 8 != 0 ? 1 : 0;
    const uint8_t header[6] = {uint8_t(width),  uint8_t(width >> 8),
                               uint8_t(height), uint8_t(height >> 8),
                               padding,         uint8_t(bitsPerPixel == 8 ? 1 : 0)};
    out->insert(out->end(), header, header + sizeof header);
    out->insert(out->end(), pixels.begin(), pixels.end());
}

} // namespace dw::fuzz
