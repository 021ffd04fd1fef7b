/*
 * Encodes 1-bit and 8-bit grey pages into one TIFF file held in a byte vector. EncodeTiffPages
 * checks all the pages first, then opens libtiff on a MemoryFile whose callbacks read, write and
 * seek in that vector, and has WritePage add one directory for each page in order. On failure the
 * vector is left empty or, if the pages were refused at the start, as it was.
 */
#include "imaging/tiff_pages.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <tiffio.h>

namespace dw {

namespace {

/* The file grows in memory: libtiff seeks back, and reads what it wrote, to link the
 * directories of the pages. */
struct MemoryFile {
    // Owned by the caller of EncodeTiffPages; it grows as WriteBytes needs room.
    std::vector<uint8_t> *bytes;
    uint64_t position = 0;
};

tmsize_t ReadBytes(thandle_t handle, void *data, tmsize_t size) {
    auto *file = static_cast<MemoryFile *>(handle);
    // A position at or past the end leaves nothing to read, and the subtraction is avoided because
    // it would wrap.
    const uint64_t available = file->position < file->bytes->size() ? file->bytes->size() - file->position : 0;
    const size_t n = size_t(std::min<uint64_t>(available, uint64_t(size)));
    std::memcpy(data, file->bytes->data() + file->position, n);
    file->position += n;
    return tmsize_t(n);
}

tmsize_t WriteBytes(thandle_t handle, void *data, tmsize_t size) {
    auto *file = static_cast<MemoryFile *>(handle);
    const uint64_t end = file->position + uint64_t(size);
    // Grows only when the write passes the end, so going back to patch a directory link keeps what
    // follows. A gap left by seeking past the end is filled with zeros.
    if (end > file->bytes->size()) file->bytes->resize(end);
    std::memcpy(file->bytes->data() + file->position, data, size_t(size));
    file->position = end;
    return size;
}

toff_t SeekTo(thandle_t handle, toff_t offset, int whence) {
    auto *file = static_cast<MemoryFile *>(handle);
    const uint64_t base = whence == SEEK_CUR ? file->position : whence == SEEK_END ? file->bytes->size() : 0;
    // A negative offset arrives wrapped and comes out right in the unsigned sum. The position may
    // lie past the end; the vector is not resized until something is written.
    file->position = base + offset;
    return file->position;
}

int CloseNothing(thandle_t) { return 0; }

toff_t SizeOf(thandle_t handle) { return static_cast<MemoryFile *>(handle)->bytes->size(); }

// The 1 tells libtiff that the message has been dealt with, so its global handler is not called.
int Quiet(TIFF *, void *, const char *, const char *, va_list) { return 1; }

// WritePage relies on this: it copies bytesPerLine bytes for each row, and libtiff then reads a
// full scanline from the copy.
bool PageFits(const PageImage &page) {
    const int64_t rowBytes = page.bitsPerPixel == 1 ? (int64_t(page.width) + 7) / 8 : page.width;
    return (page.bitsPerPixel == 1 || page.bitsPerPixel == 8) && page.width > 0 && page.height > 0 &&
           page.bytesPerLine >= rowBytes && page.pixels.size() >= uint64_t(page.bytesPerLine) * uint64_t(page.height);
}

// The tags must be set before the first scanline, as libtiff fixes the layout and the codec then.
// Number counts from 0.
bool WritePage(TIFF *tiff, const PageImage &page, uint16_t number, uint16_t count) {
    const bool oneBit = page.bitsPerPixel == 1;
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, count > 1 ? FILETYPE_PAGE : 0);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(page.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(page.height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, oneBit ? 1 : 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    /* a 1-bit page's 1 is white, as a grey page's 255 */
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    // CCITT Group 4 codes only bilevel data, so grey pages take LZW.
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, oneBit ? COMPRESSION_CCITTFAX4 : COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // A 1-bit page becomes a single strip. The default size for grey is worked out from the
    // scanline length, so width, bits and samples have to be set by now.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, oneBit ? uint32_t(page.height) : TIFFDefaultStripSize(tiff, 0));
    // Without both figures no resolution is written, rather than a zero one.
    if (page.dpiX != 0 && page.dpiY != 0) {
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(page.dpiX));
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(page.dpiY));
    }
    if (count > 1) TIFFSetField(tiff, TIFFTAG_PAGENUMBER, number, count);
    std::vector<uint8_t> row(size_t(page.bytesPerLine));
    for (int32_t y = 0; y < page.height; ++y) {
        /* libtiff may encode in place, so each row goes through a copy of its own */
        const uint8_t *from = page.pixels.data() + size_t(y) * size_t(page.bytesPerLine);
        std::copy(from, from + page.bytesPerLine, row.begin());
        if (TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0) < 0) return false;
    }
    return TIFFWriteDirectory(tiff) == 1;
}

} // namespace

bool EncodeTiffPages(const std::vector<const PageImage *> &pages, std::vector<uint8_t> *file, std::string *error) {
    // Page number and page count are stored as 16-bit values, so 65535 is the most that the casts
    // below can carry.
    if (pages.empty() || pages.size() > 0xFFFF) {
        *error = "a TIFF file holds 1 to 65535 pages";
        return false;
    }
    // All pages are checked before file is cleared, so a refusal here leaves its old contents
    // alone.
    for (const PageImage *page : pages)
        if (!PageFits(*page)) {
            *error = "the page geometry does not match its pixels";
            return false;
        }
    file->clear();
    MemoryFile memory{file};
    /* libtiff's messages stay out of the terminal; a failure is answered below */
    TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
    TIFF *tiff = TIFFClientOpenExt("pages", "w", &memory, ReadBytes, WriteBytes, SeekTo, CloseNothing, SizeOf,
                                   nullptr, nullptr, options);
    TIFFOpenOptionsFree(options);
    if (tiff == nullptr) {
        *error = "libtiff cannot start a file";
        return false;
    }
    bool ok = true;
    // Stops at the first page that fails.
    for (size_t k = 0; ok && k < pages.size(); ++k)
        ok = WritePage(tiff, *pages[k], uint16_t(k), uint16_t(pages.size()));
    ok = ok && TIFFFlush(tiff) == 1;
    // Closing can still write through the callbacks, so it comes before file is cleared and while
    // memory is alive.
    TIFFClose(tiff);
    if (!ok) {
        file->clear();
        *error = "libtiff cannot encode the pages";
    }
    return ok;
}

} // namespace dw
