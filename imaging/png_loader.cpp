/* PNG: plain grey files through their own decoder (plain_png.cpp), every other one, and
 * any whose chunks that decoder leaves alone, through libspng, row by row into the page:
 * grey of 8 bits or fewer and 1-bit grey are decoded straight into the page's rows,
 * anything else through one row of RGBA. */
#include <spng.h>

#include <memory>
#include <vector>

#include "imaging/format_loaders.h"
#include "imaging/grey_rows.h"
#include "imaging/image_limits.h"
#include "imaging/png_decoders.h"
#include "imaging/resolution.h"

namespace dw {

namespace {

// Lets unique_ptr free the context on each of the many early returns below.
struct ContextFree {
    void operator()(spng_ctx *ctx) const { spng_ctx_free(ctx); }
};

// The stream callback of libspng: `user` is the ImageBytes given to spng_set_png_stream, and a
// short read counts as the end of the file.
int ReadBytes(spng_ctx *, void *user, void *to, size_t length) {
    return static_cast<ImageBytes *>(user)->Read(to, length) == length ? 0 : SPNG_IO_EOF;
}

FormatLoad Broken(int code, std::string *error) {
    *error = std::string("not a readable PNG: ") + spng_strerror(code);
    return FormatLoad::kBroken;
}

/* pHYs in pixels per metre, as GraphicsMagick took it: per centimetre, then per inch. */
void ApplyResolution(spng_ctx *ctx, PageImage *page) {
    // Without a pHYs chunk the call fails, and with unit 0 the numbers give only the pixel's
    // shape; either way the page's resolution is left alone. For example, 11811 per metre is
    // 118.11 per centimetre, about 300 per inch.
    spng_phys phys{};
    if (spng_get_phys(ctx, &phys) == 0 && phys.unit_specifier == 1)
        SetPageDpi(DpiFromCentimetre(double(phys.ppu_x) / 100.0), DpiFromCentimetre(double(phys.ppu_y) / 100.0),
                   page);
}

} // namespace

// Takes one of three ways once the header is known: 1-bit grey row by row into a packed page,
// other plain grey in one call into 8-bit rows, and the rest through a line of RGBA. *out is set
// only on success.
FormatLoad LoadPngThroughSpng(ImageBytes &bytes, PageImage *out, std::string *error) {
    std::unique_ptr<spng_ctx, ContextFree> owner(spng_ctx_new(0));
    spng_ctx *ctx = owner.get();
    if (ctx == nullptr) return *error = "out of memory", FormatLoad::kBroken;
    // LoadPlainPng may have read any part of the file before giving it up.
    bytes.Seek(0);
    spng_set_png_stream(ctx, ReadBytes, &bytes);
    spng_set_image_limits(ctx, kMaxImageSide, kMaxImageSide);
    // At most 16 MiB for one chunk and 64 MiB for all the chunks kept.
    spng_set_chunk_limits(ctx, size_t(1) << 24, size_t(1) << 26); /* text and other chunks kept small */
    spng_ihdr ihdr{};
    if (int r = spng_get_ihdr(ctx, &ihdr); r != 0) {
        if (r == SPNG_EWIDTH || r == SPNG_EHEIGHT || r == SPNG_EUSER_WIDTH || r == SPNG_EUSER_HEIGHT)
            return *error = "the image is too large (" + std::string(spng_strerror(r)) + ")", FormatLoad::kTooLarge;
        return Broken(r, error);
    }
    // The limits set above bound each side alone; this check also comes before any pixel memory is
    // allocated.
    if (!WithinImageLimits(ihdr.width, ihdr.height, error)) return FormatLoad::kTooLarge;
    const int32_t w = int32_t(ihdr.width), h = int32_t(ihdr.height);
    spng_trns trns{};
    // Grey with a tRNS chunk is not plain: its transparent pixels have to go through the alpha
    // path below.
    const bool transparent = spng_get_trns(ctx, &trns) == 0;
    const bool plainGrey = ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE && ihdr.bit_depth <= 8 && !transparent;
    // The RGBA loop takes row y as the y-th one decoded, which does not hold for interlaced files,
    // whose rows come in several passes.
    if (!plainGrey && ihdr.interlace_method != SPNG_INTERLACE_NONE) return FormatLoad::kElsewhere;

    if (plainGrey && ihdr.bit_depth == 1 && ihdr.interlace_method == SPNG_INTERLACE_NONE) {
        /* Packed as the page packs it: most significant bit first, 1 = white. */
        PageImage page = BlankPage(w, h, 1);
        // With no buffer and the progressive flag this only prepares the decoder; the rows are
        // fetched by spng_decode_row.
        if (int r = spng_decode_image(ctx, nullptr, 0, SPNG_FMT_PNG, SPNG_DECODE_PROGRESSIVE); r != 0)
            return Broken(r, error);
        // Makes the unused low bits of a row's last byte white: for w = 10, 10 % 8 is 2 and 0xFF
        // >> 2 is 0x3F, six bits. A width divisible by 8 has none to fill.
        const uint8_t fill = w % 8 ? uint8_t(0xFFu >> (w % 8)) : 0;
        for (int32_t y = 0; y < h; ++y) {
            uint8_t *row = page.pixels.data() + size_t(y) * size_t(page.bytesPerLine);
            const int r = spng_decode_row(ctx, row, size_t(page.bytesPerLine));
            // SPNG_EOI comes with the last row and is not a failure.
            if (r != 0 && r != SPNG_EOI) return Broken(r, error);
            row[page.bytesPerLine - 1] |= fill;
        }
        ApplyResolution(ctx, &page);
        *out = std::move(page);
        return FormatLoad::kLoaded;
    }

    const bool greyType = ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE ||
                          ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA;
    GreyRows rows(w, h, !greyType ? StoredAs::kColour : ihdr.bit_depth == 1 ? StoredAs::kBilevel : StoredAs::kGrey);
    if (plainGrey) { /* interlaced 1-bit ones too */
        // Decoding in one call lets libspng put interlaced passes together. It writes rows w bytes
        // apart, so the page's rows must have no padding.
        if (int r = spng_decode_image(ctx, rows.page().pixels.data(), rows.page().pixels.size(), SPNG_FMT_G8, 0);
            r != 0)
            return Broken(r, error);
    } else {
        const bool wide = ihdr.bit_depth == 16;
        const int format = wide ? SPNG_FMT_RGBA16 : SPNG_FMT_RGBA8;
        if (int r = spng_decode_image(ctx, nullptr, 0, format, SPNG_DECODE_PROGRESSIVE | SPNG_DECODE_TRNS); r != 0)
            return Broken(r, error);
        // Sized and aligned for 16-bit samples; 8-bit ones use only its first half. At w = 100
        // that is 800 bytes or 400.
        std::vector<uint16_t> line(size_t(w) * 4);
        for (int32_t y = 0; y < h; ++y) {
            const int r = spng_decode_row(ctx, line.data(), line.size() * (wide ? 2 : 1));
            if (r != 0 && r != SPNG_EOI) return Broken(r, error);
            const uint8_t *narrow = reinterpret_cast<const uint8_t *>(line.data());
            const uint32_t white = wide ? 65535u : 255u;
            uint8_t *to = rows.Row(y);
            for (int32_t x = 0; x < w; ++x) {
                uint32_t c[4];
                for (int k = 0; k < 4; ++k)
                    c[k] = wide ? line[size_t(x) * 4 + size_t(k)] : narrow[size_t(x) * 4 + size_t(k)];
                // One pixel that is neither pure black nor pure white is enough to rule out a
                // bilevel page.
                if (!(c[0] == c[1] && c[1] == c[2] && (c[0] == 0 || c[0] == white))) rows.NotBilevel();
                const uint8_t grey = wide ? GreyOf16(c[0], c[1], c[2]) : GreyOf8(c[0], c[1], c[2]);
                // 257 maps the 16-bit range onto 8 bits: 65535 / 257 is 255 and 32768 / 257 is
                // 127. The grey above is worked out from the full 16 bits instead.
                const uint32_t alpha = wide ? c[3] / 257u : c[3];
                to[x] = OverWhite(grey, alpha);
                if (!greyType) {
                    auto channel = [&](uint32_t v) { return OverWhite(wide ? v / 257u : v, alpha); };
                    rows.Channels(y, x, channel(c[0]), channel(c[1]), channel(c[2]));
                }
            }
        }
    }
    // Has to come before Finish, which passes the page on to *out.
    ApplyResolution(ctx, &rows.page());
    rows.Finish(out);
    return FormatLoad::kLoaded;
}

// Only kElsewhere moves on to libspng; a file the plain decoder finds broken or too large is not
// tried again.
FormatLoad LoadPng(ImageBytes &bytes, PageImage *out, std::string *error) {
    const FormatLoad plain = LoadPlainPng(bytes, out, error);
    return plain == FormatLoad::kElsewhere ? LoadPngThroughSpng(bytes, out, error) : plain;
}

} // namespace dw
