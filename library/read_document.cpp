/* dw_reader: page images back into their document, on the read road's own steps: the
 * pages read as page_reads.h says, the symbols gathered in the order of the pages as they
 * come, the document unpacked with the caller's password. */
#include "document/part.h"
#include "imaging/format_loaders.h"
#include "imaging/image_limits.h"
#include "library/handles.h"
#include "library/caller_unpack.h"
#include "library/page_reads.h"
#include "readroad/page_gathering.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

/* The decoded data of the document the pages hold together. */
int32_t Gather(dw_reader *reader, std::vector<uint8_t> *decoded) {
    dw::PageGathering gathering;
    // Answered only when no page was taken. Once one was, failed pages are passed over and Finish
    // decides the outcome.
    int32_t firstFailure = DW_OK;
    bool taken = false;
    const bool read = dw::library::ReadPages(*reader, [&](const dw::library::PageRead &page) {
        int32_t result = page.result;
        for (const std::vector<uint8_t> &symbol : page.symbols)
            if (result == DW_OK) result = gathering.Take(symbol);
        // A page counts as taken only when every symbol on it was accepted.
        if (result == DW_OK)
            taken = true;
        else if (firstFailure == DW_OK)
            firstFailure = result;
    });
    if (!read) return DW_ERR_CANCELLED;
    if (!taken) return firstFailure;
    const int32_t result = gathering.Finish(decoded);
    // At least 1, so a document from a symbol that is not a part, where the count is 0, still
    // reports one symbol. This is set even when Finish fails; dw_reader_parts holds it back then.
    reader->partsRead = std::max<uint32_t>(1, gathering.parts().count());
    if (result == DW_ERR_PARTS_MISSING) {
        reader->partCount = gathering.parts().count();
        reader->missing = gathering.parts().Missing();
    }
    return result;
}

// Clears the results of the previous read first and stores the document last, so after a failure
// the getters show no document, old or partial.
int32_t Read(dw_reader *reader) {
    reader->document = {};
    reader->partCount = 0;
    reader->partsRead = 0;
    reader->missing.clear();
    if (reader->pages.empty() && reader->partSymbols.empty()) return DW_ERR_BAD_REQUEST;
    std::vector<uint8_t> decoded;
    if (const int32_t r = Gather(reader, &decoded); r != DW_OK) return r;
    dw::UnpackedDocument document;
    if (const int32_t r = dw::library::UnpackForCaller(decoded, *reader, &document); r != DW_OK) return r;
    reader->document = std::move(document);
    return DW_OK;
}

int32_t AddPage(dw_reader *reader, const uint8_t *pixels, int32_t width, int32_t height, int32_t stride, uint32_t dpi,
                int32_t bitsPerPixel) {
    std::string error;
    // The bytes a row really uses. One-bit rows round up to whole bytes: a width of 10 takes (10 +
    // 7) / 8 = 2. The 64-bit sum keeps a width near the int32_t limit from overflowing.
    const int64_t rowBytes = bitsPerPixel == 1 ? (int64_t(width) + 7) / 8 : width;
    // The size is checked as positive before it is cast to unsigned for the limits. A stride
    // shorter than a row is refused, which rules out negative strides too.
    if (reader == nullptr || pixels == nullptr || width <= 0 || height <= 0 || stride < rowBytes ||
        !dw::WithinImageLimits(uint64_t(width), uint64_t(height), &error))
        return DW_ERR_BAD_REQUEST;
    dw_reader_page added;
    dw::PageImage &page = added.image;
    page.width = width;
    page.height = height;
    page.bitsPerPixel = bitsPerPixel;
    page.bytesPerLine = int32_t(rowBytes);
    page.dpiX = page.dpiY = dpi;
    page.pixels.resize(size_t(rowBytes) * size_t(height));
    // Copying row by row drops the caller's padding. With 2 bytes used per row and a stride of 4,
    // row 3 is read from byte 12 and written to byte 6.
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(page.pixels.data() + size_t(y) * size_t(rowBytes), pixels + size_t(y) * size_t(stride),
                    size_t(rowBytes));
    reader->pages.push_back(std::move(added));
    return DW_OK;
}

int32_t AddFile(dw_reader *reader, const std::string &path) {
    uint32_t count = 0;
    std::string error;
    if (!dw::CountPageImages(path, &count, &error)) return DW_ERR_IMAGE;
    /* the first page loaded says the file is an image; every page is loaded again when read */
    dw::PageImage first;
    if (!dw::LoadPageImageAt(path, 0, &first, &error)) return DW_ERR_IMAGE;
    // Each entry has an empty image and a path, which is how ForEachPage knows to load it. Pages
    // past kMaxPagesPerFile are not added, though every entry carries the file's full count.
    for (uint32_t k = 0; k < std::min(count, dw::kMaxPagesPerFile); ++k)
        reader->pages.push_back({{}, dw::PageInput{path, k, count}});
    return DW_OK;
}

} // namespace

extern "C" {

// Null when memory runs out, since no exception may cross the C interface.
DW_API dw_reader *dw_reader_new(void) { return new (std::nothrow) dw_reader; }

// Also ends every name, byte and payload pointer the reader has given out. Null is allowed.
DW_API void dw_reader_free(dw_reader *reader) { delete reader; }

DW_API int32_t dw_reader_add_grey(dw_reader *reader, const uint8_t *pixels, int32_t width, int32_t height,
                                  int32_t stride, uint32_t dpi) {
    return dw::library::Guarded([&] { return AddPage(reader, pixels, width, height, stride, dpi, 8); });
}

// One bit per pixel, with `stride` still counted in bytes.
DW_API int32_t dw_reader_add_mono(dw_reader *reader, const uint8_t *bits, int32_t width, int32_t height,
                                  int32_t stride, uint32_t dpi) {
    return dw::library::Guarded([&] { return AddPage(reader, bits, width, height, stride, dpi, 1); });
}

// Null must be refused before the call below, which builds a std::string from the path. That
// happens inside Guarded, so running out of memory there becomes a result code.
DW_API int32_t dw_reader_add_file(dw_reader *reader, const char *path) {
    if (reader == nullptr || path == nullptr) return DW_ERR_BAD_REQUEST;
    return dw::library::Guarded([&] { return AddFile(reader, path); });
}

// The callback is called from the worker that finished a page, so it must not rely on the thread
// that started the read. Null turns reporting off.
DW_API void dw_reader_set_progress(dw_reader *reader, dw_progress_fn progress, void *user) {
    if (reader == nullptr) return;
    reader->progress = progress;
    reader->progressUser = user;
}

// Asked during unpacking, after the pages are read. Null means no password is given.
DW_API void dw_reader_set_password(dw_reader *reader, dw_password_fn password, void *user) {
    if (reader == nullptr) return;
    reader->password = password;
    reader->passwordUser = user;
}

DW_API int32_t dw_reader_read(dw_reader *reader) {
    if (reader == nullptr) return DW_ERR_BAD_REQUEST;
    return dw::library::Guarded([&] { return Read(reader); });
}

// An empty string, not null, when no document has been read. The pointer lasts until the next
// dw_reader_read or the reader is freed.
DW_API const char *dw_reader_name(const dw_reader *reader) {
    return reader == nullptr ? nullptr : reader->document.fileName.c_str();
}

DW_API const uint8_t *dw_reader_bytes(const dw_reader *reader, uint32_t *length) {
    if (length != nullptr) *length = reader ? uint32_t(reader->document.bytes.size()) : 0;
    return reader == nullptr ? nullptr : reader->document.bytes.data();
}

// Returns the full number missing even when `size` is smaller or `parts` is null. Both numbers are
// 0 unless the last read ended in DW_ERR_PARTS_MISSING.
DW_API uint32_t dw_reader_missing(const dw_reader *reader, uint32_t *count, uint32_t *parts, uint32_t size) {
    if (reader == nullptr) return 0;
    if (count != nullptr) *count = reader->partCount;
    for (uint32_t k = 0; parts != nullptr && k < size && k < reader->missing.size(); ++k)
        parts[k] = reader->missing[k];
    return uint32_t(reader->missing.size());
}

// An empty file name is taken to mean that no document was read, which hides the count a failed
// read leaves behind.
DW_API uint32_t dw_reader_parts(const dw_reader *reader) {
    return reader == nullptr || reader->document.fileName.empty() ? 0 : reader->partsRead;
}

} /* extern "C" */
