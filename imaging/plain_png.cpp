/* Plain grey PNG without libspng: the chunks are walked and checked first, then the
 * image stream is inflated by libdeflate straight into the page's own pixels, one filter
 * byte and one row at a time, and the rows are unfiltered in place into rows of
 * bytesPerLine, so the page is never held twice. */
#include <libdeflate.h>

#include <memory>

#include "imaging/huge_pages.h"
#include "imaging/png_chunks.h"
#include "imaging/png_decoders.h"
#include "imaging/png_unfilter.h"
#include "imaging/resolution.h"

namespace dw {

namespace {

struct DecompressorFree {
    void operator()(libdeflate_decompressor *d) const { libdeflate_free_decompressor(d); }
};

FormatLoad Broken(const char *why, std::string *error) {
    *error = std::string("not a readable PNG: ") + why;
    return FormatLoad::kBroken;
}

} // namespace

FormatLoad LoadPlainPng(ImageBytes &bytes, PageImage *out, std::string *error) {
    PngChunks chunks;
    switch (WalkPngChunks(bytes, &chunks, error)) {
    case ChunkWalk::kPlain: break;
    case ChunkWalk::kOther: return FormatLoad::kElsewhere;
    case ChunkWalk::kTooLarge: return FormatLoad::kTooLarge;
    case ChunkWalk::kBroken: return FormatLoad::kBroken;
    }
    const PngHeader &header = chunks.header;
    /* Within the image limits, so these fit the page's fields. */
    const size_t width = header.width, height = header.height;
    const size_t rowBytes = header.bitDepth == 8 ? width : (width + 7) / 8;
    std::unique_ptr<libdeflate_decompressor, DecompressorFree> inflater(libdeflate_alloc_decompressor());
    if (inflater == nullptr) return *error = "out of memory", FormatLoad::kBroken;

    PageImage page;
    page.width = int32_t(width);
    page.height = int32_t(height);
    page.bitsPerPixel = header.bitDepth;
    page.bytesPerLine = int32_t(rowBytes);
    ReserveOnHugePages(&page.pixels, (rowBytes + 1) * height);
    page.pixels.resize((rowBytes + 1) * height);
    size_t inflated = 0;
    switch (libdeflate_zlib_decompress(inflater.get(), chunks.stream.data(), chunks.stream.size(), page.pixels.data(),
                                       page.pixels.size(), &inflated)) {
    case LIBDEFLATE_SUCCESS: /* bytes after the stream's end are ignored, as libspng does */
        if (inflated != page.pixels.size()) return Broken("the image data ends before the image", error);
        break;
    case LIBDEFLATE_INSUFFICIENT_SPACE:
        /* More rows than the header says: libspng takes the image from the first ones. */
        return FormatLoad::kElsewhere;
    default: return Broken("the compressed image data is corrupt or cut short", error);
    }
    if (!UnfilterRows(page.pixels.data(), rowBytes, height)) return Broken("a row has an unknown filter type", error);
    page.pixels.resize(rowBytes * height); /* keeps the allocation: no copy */
    if (header.bitDepth == 1 && width % 8 != 0) {
        /* The page's fill bits are white, whatever the file holds there. */
        const uint8_t fill = uint8_t(0xFFu >> (width % 8));
        for (size_t y = 0; y < height; ++y) page.pixels[y * rowBytes + rowBytes - 1] |= fill;
    }
    /* pHYs in pixels per metre, taken as the libspng path takes it. */
    if (chunks.hasResolution)
        SetPageDpi(DpiFromCentimetre(double(chunks.perMetreX) / 100.0),
                   DpiFromCentimetre(double(chunks.perMetreY) / 100.0), &page);
    *out = std::move(page);
    return FormatLoad::kLoaded;
}

} // namespace dw
