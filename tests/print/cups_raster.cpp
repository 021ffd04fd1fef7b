/*
 * Turns a CUPS raster stream held in memory into whole pages, with libcups pulling bytes through a
 * callback that walks the string and each header giving the size of the pixel buffer read after
 * it.
 */
#include "cups_raster.h"

#include <algorithm>
#include <cstring>

namespace dw::test {
namespace {

struct Reader {
    const std::string *stream;
    size_t at = 0;
};

ssize_t ReadBytes(void *context, unsigned char *buffer, size_t length) {
    auto *reader = static_cast<Reader *>(context);
    const size_t n = std::min(length, reader->stream->size() - reader->at);
    std::memcpy(buffer, reader->stream->data() + reader->at, n);
    reader->at += n;
    // Zero once the string is used up, which the raster reader takes as the end of the stream.
    return ssize_t(n);
}

} // namespace

std::vector<RasterPage> ReadRasterPages(const std::string &stream) {
    std::vector<RasterPage> pages;
    Reader reader{&stream};
    cups_raster_t *raster = cupsRasterOpenIO(ReadBytes, &reader, CUPS_RASTER_READ);
    if (raster == nullptr) return pages;
    for (RasterPage page; cupsRasterReadHeader2(raster, &page.header);) {
        page.pixels.resize(size_t(page.header.cupsBytesPerLine) * page.header.cupsHeight);
        if (page.pixels.empty() ||
            cupsRasterReadPixels(raster, page.pixels.data(), unsigned(page.pixels.size())) != page.pixels.size())
            break;
        pages.push_back(std::move(page));
    }
    cupsRasterClose(raster);
    return pages;
}

} // namespace dw::test
