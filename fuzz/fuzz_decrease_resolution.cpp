/* DecreaseResolution on any small image: either it leaves the request as it was, or the new
 * image is every second pixel of every second row of the old one. */
#include "dotweave/reader.h"
#include "fuzz/page_input.h"
#include "support/page_request.h"

#include <cstdio>
#include <cstdlib>

namespace {

void Fail(const char *why) {
    std::fprintf(stderr, "fuzz_decrease_resolution: %s\n", why);
    std::abort();
}

// A 1-bit row has its leftmost pixel in the top bit: x = 10 is byte 1, shifted down by 5. The
// result is 0 or 1 there, and the grey value at 8 bits.
uint8_t PixelAt(const uint8_t *image, uint32_t stride, uint32_t bits, uint32_t x, uint32_t y) {
    const uint8_t *row = image + size_t{y} * stride;
    return bits == 8 ? row[x] : uint8_t((row[x / 8] >> (7 - x % 8)) & 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    dw::fuzz::FuzzInput in(data, size);
    dw::fuzz::PageInput page = dw::fuzz::TakePage(in, 1024);
    // The reduction happens in the page's own buffer, so the old pixels must be copied before the
    // call.
    const std::vector<uint8_t> before = page.pixels;
    ReadParams request = dw::RequestForPage(page, nullptr, 0);
    DecreaseResolution(&request);
    if (request.image != page.pixels.data()) Fail("the image moved");
    // Counts as untouched only if the pixels are the same too; a call that alters them but keeps
    // the geometry fails the next check.
    if (request.width == page.width && request.height == page.height && request.bytesPerLine == page.bytesPerLine &&
        page.pixels == before)
        return 0;
    // An odd side rounds down: width 5 becomes 2, made of old columns 0 and 2.
    if (request.width != page.width / 2 || request.height != page.height / 2) Fail("not halved");
    const uint32_t rowBytes = page.bitsPerPixel == 8 ? request.width : (request.width + 7u) / 8;
    // A pitch no larger than the old one, with half the rows, keeps the reads below inside the
    // page's buffer.
    if (request.bytesPerLine < rowBytes || request.bytesPerLine > page.bytesPerLine) Fail("bad new row pitch");
    for (uint32_t y = 0; y < request.height; ++y)
        for (uint32_t x = 0; x < request.width; ++x)
            if (PixelAt(page.pixels.data(), request.bytesPerLine, page.bitsPerPixel, x, y) !=
                PixelAt(before.data(), page.bytesPerLine, page.bitsPerPixel, 2 * x, 2 * y))
                Fail("a kept pixel is not the old one");
    return 0;
}
