/* TIFF through libtiff, any page of the file: 1-bit and 8-bit grey rows go straight into
 * the page, RGB through one row; strips and tiles. Other layouts and pages not stored
 * top row first go to GraphicsMagick. */
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "imaging/format_loaders.h"
#include "imaging/grey_rows.h"
#include "imaging/image_limits.h"
#include "imaging/resolution.h"

namespace dw {

namespace {

/* No single allocation of libtiff, nor a tile of ours, may be larger than a full page of
 * 8-bit grey at the pixel limit. */
constexpr tmsize_t kMaxAllocation = tmsize_t(kMaxImagePixels);

// What libtiff hands back to the callbacks below as their opaque pointer. It does not own the
// bytes, and it must outlive the TIFF, so callers declare it before the pointer that Open returns.
struct Handle {
    ImageBytes *bytes;
    std::string message; /* libtiff's first error */
};

tmsize_t ReadProc(thandle_t h, void *to, tmsize_t size) {
    return tmsize_t(static_cast<Handle *>(h)->bytes->Read(to, size_t(size)));
}
// The file is opened for reading only, so nothing is ever accepted for writing.
tmsize_t WriteProc(thandle_t, void *, tmsize_t) { return 0; }
// The offset is unsigned, and a backward seek arrives as a wrapped value that the addition wraps
// back: base 1000 with an offset of -8 gives 992.
toff_t SeekProc(thandle_t h, toff_t offset, int whence) {
    ImageBytes *bytes = static_cast<Handle *>(h)->bytes;
    uint64_t base = whence == SEEK_CUR ? bytes->Tell() : whence == SEEK_END ? bytes->Size() : 0;
    if (!bytes->Seek(base + offset)) return toff_t(-1);
    return bytes->Tell();
}
// The bytes belong to the caller and stay open after TIFFClose.
int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) { return static_cast<Handle *>(h)->bytes->Size(); }
// Zero tells libtiff that the file cannot be mapped, so it goes on reading through ReadProc.
int MapProc(thandle_t, void **, toff_t *) { return 0; }
void UnmapProc(thandle_t, void *, toff_t) {}

// Keeps the first message because later ones tend to be consequences of it; text beyond 511
// characters is cut off. Returning 1 marks the error as handled, which keeps libtiff from calling
// its global handler, the one that prints.
int ErrorProc(TIFF *, void *user, const char *module, const char *format, va_list args) {
    Handle *h = static_cast<Handle *>(user);
    if (h->message.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        h->message = std::string(module ? module : "TIFF") + ": " + text;
    }
    return 1;
}
int WarningProc(TIFF *, void *, const char *, const char *, va_list) { return 1; }

struct TiffClose {
    void operator()(TIFF *tif) const { TIFFClose(tif); }
};

/* Opens the file with errors kept in *handle rather than printed. */
std::unique_ptr<TIFF, TiffClose> Open(Handle *handle) {
    TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
    // Makes libtiff refuse a huge buffer that a damaged or odd header asks for, instead of trying
    // to allocate it.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options, ErrorProc, handle);
    TIFFOpenOptionsSetWarningHandlerExtR(options, WarningProc, handle);
    // The bytes may have been read before, and libtiff expects the header at the current position.
    handle->bytes->Seek(0);
    // The "m" turns memory mapping off. The result is null when the header or the first directory
    // cannot be read, with the reason left in handle->message.
    TIFF *tif = TIFFClientOpenExt("TIFF", "rm", handle, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc,
                                  UnmapProc, options);
    // libtiff has copied the options by now, so they are freed whether or not the open succeeded.
    TIFFOpenOptionsFree(options);
    return std::unique_ptr<TIFF, TiffClose>(tif);
}

FormatLoad Broken(const Handle &handle, std::string *error) {
    *error = "not a readable TIFF: " + (handle.message.empty() ? std::string("damaged data") : handle.message);
    return FormatLoad::kBroken;
}

/* Inverts the row where 0 is white, and makes the fill bits of a 1-bit row white. */
void Settle(uint8_t *row, int32_t bytes, bool minIsWhite, uint8_t fill) {
    if (minIsWhite)
        for (int32_t i = 0; i < bytes; ++i) row[i] = uint8_t(~row[i]);
    // This has to follow the inversion, which would otherwise turn the white fill bits black. A
    // row 10 pixels wide has fill 0x3F, setting the last six bits of its second byte.
    row[bytes - 1] |= fill;
}

// Leaves the page's resolution as it was when either tag is missing or the unit is neither inch
// nor centimetre.
void ApplyResolution(TIFF *tif, PageImage *page) {
    float x = 0, y = 0;
    uint16_t unit = RESUNIT_INCH;
    // Yields inches when the file has no unit tag, as that is the TIFF default.
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (!TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) || !TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y)) return;
    if (unit == RESUNIT_INCH)
        SetPageDpi(DpiFromInch(x), DpiFromInch(y), page);
    else if (unit == RESUNIT_CENTIMETER)
        SetPageDpi(DpiFromCentimetre(x), DpiFromCentimetre(y), page);
}

} // namespace

bool CountTiffPages(ImageBytes &bytes, uint32_t *count, std::string *error) {
    Handle handle{&bytes, {}};
    auto tif = Open(&handle);
    if (!tif) {
        Broken(handle, error);
        return false;
    }
    // Opening has already read the first directory, hence the start at 1. The loop ends at the
    // last readable directory or at kMaxPagesCounted + 1, so a longer chain is not followed to its
    // end.
    uint32_t pages = 1;
    while (pages <= kMaxPagesCounted && TIFFReadDirectory(tif.get())) ++pages;
    *count = pages;
    return true;
}

// The index counts from 0. *out is assigned only at the very end, so a page that fails midway
// leaves it unchanged.
FormatLoad LoadTiff(ImageBytes &bytes, uint32_t index, PageImage *out, std::string *error) {
    Handle handle{&bytes, {}};
    auto owner = Open(&handle);
    TIFF *tif = owner.get();
    // Page 0 needs no TIFFSetDirectory because Open has already made it current.
    if (tif == nullptr || (index > 0 && !TIFFSetDirectory(tif, tdir_t(index)))) return Broken(handle, error);
    uint32_t width = 0, height = 0;
    uint16_t bits = 1, samples = 1, photometric = 0, orientation = ORIENTATION_TOPLEFT, planar = PLANARCONFIG_CONTIG;
    uint16_t extraCount = 0;
    uint16_t *extra = nullptr;
    // These three tags have no default to fall back on, so a page without one of them is broken;
    // the tags read after them take libtiff's defaults.
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) ||
        !TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric))
        return Broken(handle, error);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    if (width == 0 || height == 0) return *error = "the image is empty", FormatLoad::kBroken;
    // Comes before the narrowing to int32_t and before the page buffers are made, both of which
    // rely on bounded sizes.
    if (!WithinImageLimits(width, height, error)) return FormatLoad::kTooLarge;
    const bool grey = samples == 1 && (bits == 1 || bits == 8) &&
                      (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE);
    // Only RGB needs the contiguous layout: with a single sample per pixel, both planar layouts
    // store the same bytes.
    const bool rgb = samples == 3 && bits == 8 && photometric == PHOTOMETRIC_RGB && planar == PLANARCONFIG_CONTIG;
    if (!(grey || rgb) || extraCount != 0 || orientation != ORIENTATION_TOPLEFT) return FormatLoad::kElsewhere;
    const int32_t w = int32_t(width), h = int32_t(height);
    const bool minIsWhite = photometric == PHOTOMETRIC_MINISWHITE;
    const int32_t pixelBytes = rgb ? 3 : 1; /* for bits == 8 */

    // Only one of mono and rows is used: 1-bit pages fill mono, and 8-bit ones go through
    // GreyRows. The reference page below stands for whichever it is.
    PageImage mono;
    std::unique_ptr<GreyRows> rows;
    if (bits == 1)
        mono = BlankPage(w, h, 1);
    else
        rows = std::make_unique<GreyRows>(w, h, rgb ? StoredAs::kColour : StoredAs::kGrey);
    PageImage &page = bits == 1 ? mono : rows->page();
    // Marks the unused low bits of the last byte: w = 10 gives 0xFF >> 2 = 0x3F, and a width
    // divisible by 8 gives 0.
    const uint8_t fill = bits == 1 && w % 8 ? uint8_t(0xFFu >> (w % 8)) : 0;
    std::vector<uint8_t> line;
    /* Turns one decoded row of the file into the page's row y. */
    auto put = [&](int32_t y, const uint8_t *from) {
        uint8_t *to = page.pixels.data() + size_t(y) * size_t(page.bytesPerLine);
        if (bits == 1) {
            // Strip rows are decoded in place, so from may be the page row itself, and memcpy must
            // not be given overlapping ranges.
            if (to != from) std::memcpy(to, from, size_t(page.bytesPerLine));
            Settle(to, page.bytesPerLine, minIsWhite, fill);
        } else if (grey) {
            if (to != from) std::memcpy(to, from, size_t(w));
            if (minIsWhite) Settle(to, w, true, 0);
        } else {
            for (int32_t x = 0; x < w; ++x) {
                const uint8_t *c = from + size_t(x) * 3;
                // One pixel that is neither pure black nor pure white is enough to report the page
                // as not bilevel.
                if (!(c[0] == c[1] && c[1] == c[2] && (c[0] == 0 || c[0] == 255))) rows->NotBilevel();
                to[x] = GreyOf8(c[0], c[1], c[2]);
                rows->Channels(y, x, c[0], c[1], c[2]);
            }
        }
    };

    if (!TIFFIsTiled(tif)) {
        if (rgb) line.resize(size_t(w) * 3);
        // Rows are asked for in rising order, since compressed strips can only be decoded
        // forwards.
        for (int32_t y = 0; y < h; ++y) {
            uint8_t *row = rgb ? line.data() : page.pixels.data() + size_t(y) * size_t(page.bytesPerLine);
            if (TIFFReadScanline(tif, row, uint32_t(y), 0) < 0) return Broken(handle, error);
            put(y, row);
        }
    } else {
        uint32_t tileW = 0, tileH = 0;
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileW);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileH);
        const tmsize_t tileBytes = TIFFTileSize(tif);
        const tmsize_t tileRow = TIFFTileRowSize(tif);
        // A tile width divisible by 16 makes left / 8 below an exact byte offset for 1-bit tiles.
        // The last test ensures that copying tileH rows of tileRow bytes stays inside the tile
        // buffer.
        if (tileW == 0 || tileH == 0 || tileW % 16 != 0 || tileBytes <= 0 || tileBytes > kMaxAllocation ||
            tileRow * tmsize_t(tileH) > tileBytes)
            return Broken(handle, error);
        std::vector<uint8_t> tile(static_cast<size_t>(tileBytes));
        // In this branch line holds no pixels; only its size is used, as the length of one file
        // row.
        line.resize(rgb ? size_t(w) * 3 : size_t(page.bytesPerLine));
        /* One band of tiles at a time, gathered into file rows, then each row put; a band
         * has no more rows than the image, however tall its tiles claim to be. */
        std::vector<uint8_t> band(size_t(std::min(tileH, height)) * line.size());
        for (uint32_t top = 0; top < height; top += tileH) {
            for (uint32_t left = 0; left < width; left += tileW) {
                if (TIFFReadTile(tif, tile.data(), left, top, 0, 0) < 0) return Broken(handle, error);
                // The tile's byte offset within the row: at left = 64 it is 8 for 1-bit, 64 for
                // grey and 192 for RGB.
                const size_t at = bits == 1 ? left / 8 : size_t(left) * size_t(pixelBytes);
                // Clips the padding of a tile that reaches past the right edge. For RGB with w =
                // 100 and tiles 64 wide, the second tile starts at byte 192 of 300, so min(192,
                // 108) = 108 bytes are copied.
                const size_t copy = std::min(size_t(tileRow), line.size() - at);
                for (uint32_t r = 0; r < tileH && top + r < height; ++r)
                    std::memcpy(&band[size_t(r) * line.size() + at], &tile[size_t(r) * size_t(tileRow)], copy);
            }
            // Rows are put only now because each one spans all the tiles of the band.
            for (uint32_t r = 0; r < tileH && top + r < height; ++r)
                put(int32_t(top + r), &band[size_t(r) * line.size()]);
        }
    }
    // Must precede the hand-over below, while page still refers to the image being built.
    ApplyResolution(tif, &page);
    if (bits == 1) {
        *out = std::move(mono);
    } else {
        rows->Finish(out);
    }
    return FormatLoad::kLoaded;
}

} // namespace dw
