/* LoadPageImageFromMemory on any bytes: a page it accepts must have the form the reader takes.
 * A PNG is also given to the plain grey decoder and to libspng on their own: when both take
 * it, they must give the same page. */
#include "imaging/page_image.h"
#include "imaging/png_decoders.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Fail(const char *why) {
    std::fprintf(stderr, "fuzz_image: %s\n", why);
    std::abort();
}

void ComparePngDecoders(const uint8_t *data, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return;
    dw::PageImage plain, spng;
    std::string error;
    dw::ImageBytes forPlain(data, size), forSpng(data, size);
    const dw::FormatLoad load = dw::LoadPlainPng(forPlain, &plain, &error);
    if (load == dw::FormatLoad::kBroken && error.rfind("not a readable PNG: ", 0) != 0)
        Fail("a PNG refused without its reason");
    if (load != dw::FormatLoad::kLoaded || dw::LoadPngThroughSpng(forSpng, &spng, &error) != dw::FormatLoad::kLoaded)
        return;
    if (plain.width != spng.width || plain.height != spng.height || plain.bitsPerPixel != spng.bitsPerPixel ||
        plain.dpiX != spng.dpiX || plain.dpiY != spng.dpiY || plain.pixels != spng.pixels)
        Fail("the plain PNG decoder and libspng disagree");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ComparePngDecoders(data, size);
    dw::PageImage page;
    std::string error;
    if (!dw::LoadPageImageFromMemory(data, size, &page, &error)) {
        if (error.empty()) Fail("a refusal without a reason");
        return 0;
    }
    if (page.bitsPerPixel != 1 && page.bitsPerPixel != 8) Fail("neither 1 nor 8 bits per pixel");
    const int64_t row = page.bitsPerPixel == 8 ? page.width : (int64_t{page.width} + 7) / 8;
    if (page.width <= 0 || page.height <= 0 || page.bytesPerLine != row) Fail("inconsistent geometry");
    if (page.pixels.size() != size_t(page.bytesPerLine) * size_t(page.height)) Fail("pixels do not fill the page");
    if (page.bitsPerPixel == 1 && page.width % 8 != 0) {
        /* the fill bits at the end of every row are white */
        const uint8_t fill = uint8_t(0xFF >> (page.width % 8));
        for (int32_t r = 0; r < page.height; ++r)
            if ((page.pixels[size_t(r) * size_t(page.bytesPerLine) + size_t(row - 1)] & fill) != fill)
                Fail("fill bits are not white");
    }
    return 0;
}
