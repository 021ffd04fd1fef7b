/* JPEG through libjpeg-turbo, which gives grey straight from a colour file (its luma
 * channel, without the chroma), scanline by scanline into the page. */
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>

#include "imaging/format_loaders.h"
#include "imaging/grey_rows.h"
#include "imaging/image_limits.h"
#include "imaging/jpeg_error_jump.h"
#include "imaging/resolution.h"

namespace dw {

namespace {

/* A progressive file of more scans than this costs time out of all proportion to its size. */
constexpr int kMaxScans = 200;

void Quiet(j_common_ptr, int) {}

void CountScans(j_common_ptr info) {
    j_decompress_ptr d = reinterpret_cast<j_decompress_ptr>(info);
    if (d->input_scan_number > kMaxScans) {
        JpegErrorJump *e = reinterpret_cast<JpegErrorJump *>(info->err);
        std::snprintf(e->message, sizeof e->message, "more than %d scans", kMaxScans);
        std::longjmp(e->jump, 1);
    }
}

/* Source manager over ImageBytes, a buffer at a time. */
struct Source {
    jpeg_source_mgr manager;
    ImageBytes *bytes;
    JOCTET buffer[65536];
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillBuffer(j_decompress_ptr info) {
    Source *s = reinterpret_cast<Source *>(info->src);
    size_t got = s->bytes->Read(s->buffer, sizeof s->buffer);
    if (got == 0) { /* a truncated file ends in an end-of-image marker, as libjpeg's own sources do */
        s->buffer[0] = 0xFF;
        s->buffer[1] = JPEG_EOI;
        got = 2;
    }
    s->manager.next_input_byte = s->buffer;
    s->manager.bytes_in_buffer = got;
    return TRUE;
}

void SkipData(j_decompress_ptr info, long count) {
    Source *s = reinterpret_cast<Source *>(info->src);
    while (count > 0) {
        if (size_t(count) <= s->manager.bytes_in_buffer) {
            s->manager.next_input_byte += count;
            s->manager.bytes_in_buffer -= size_t(count);
            return;
        }
        count -= long(s->manager.bytes_in_buffer);
        FillBuffer(info);
    }
}

/* The orientation tag of an Exif block (APP1), 1 when there is none. */
unsigned ExifOrientation(const jpeg_saved_marker_ptr markers) {
    for (jpeg_saved_marker_ptr m = markers; m != nullptr; m = m->next) {
        const uint8_t *d = m->data;
        const size_t n = m->data_length;
        if (m->marker != JPEG_APP0 + 1 || n < 14 || std::memcmp(d, "Exif\0\0", 6) != 0) continue;
        const uint8_t *t = d + 6;
        const size_t size = n - 6;
        const bool little = t[0] == 'I';
        auto u16 = [&](size_t at) {
            return at + 2 > size ? 0u : little ? unsigned(t[at] | t[at + 1] << 8) : unsigned(t[at] << 8 | t[at + 1]);
        };
        auto u32 = [&](size_t at) {
            return at + 4 > size ? 0u : little ? (u16(at) | u16(at + 2) << 16) : (u16(at) << 16 | u16(at + 2));
        };
        const size_t ifd = u32(4);
        const unsigned entries = u16(ifd);
        for (unsigned i = 0; i < entries; ++i) {
            const size_t entry = ifd + 2 + size_t(i) * 12;
            if (entry + 12 > size) break;
            if (u16(entry) == 0x0112) return u16(entry + 8);
        }
    }
    return 1;
}

/* Everything between setjmp and the end stays plain data, so a jump leaks nothing. */
struct Decoding {
    jpeg_decompress_struct info;
    JpegErrorJump error;
    jpeg_progress_mgr progress;
    Source source;
    GreyRows *rows = nullptr;  /* here, not on the stack, so that a jump cannot clobber it */
    std::vector<uint8_t> line; /* one colour row */
};

} // namespace

FormatLoad LoadJpeg(ImageBytes &bytes, PageImage *out, std::string *error) {
    auto d = std::make_unique<Decoding>();
    jpeg_decompress_struct &info = d->info;
    info.err = jpeg_std_error(&d->error.manager);
    d->error.manager.error_exit = JumpOnJpegError;
    d->error.manager.emit_message = Quiet;
    FormatLoad result = FormatLoad::kBroken;
    if (setjmp(d->error.jump) != 0) {
        *error = std::string("not a readable JPEG: ") + d->error.message;
        jpeg_destroy_decompress(&info);
        delete d->rows;
        return FormatLoad::kBroken;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = long(kMagickMemoryBytes);
    bytes.Seek(0);
    d->source.bytes = &bytes;
    d->source.manager.init_source = InitSource;
    d->source.manager.fill_input_buffer = FillBuffer;
    d->source.manager.skip_input_data = SkipData;
    d->source.manager.resync_to_restart = jpeg_resync_to_restart;
    d->source.manager.term_source = TermSource;
    info.src = &d->source.manager;
    d->progress.progress_monitor = CountScans;
    info.progress = &d->progress;
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    const bool greyable = info.jpeg_color_space == JCS_GRAYSCALE || info.jpeg_color_space == JCS_YCbCr ||
                          info.jpeg_color_space == JCS_RGB;
    if (!WithinImageLimits(info.image_width, info.image_height, error)) {
        result = FormatLoad::kTooLarge;
    } else if (!greyable || ExifOrientation(info.marker_list) != 1) {
        result = FormatLoad::kElsewhere; /* CMYK and turned pages */
    } else {
        /* colour is decoded as colour: its grey is then the intensity, or the channel in
         * which its ink stands out most */
        const bool colour = info.jpeg_color_space != JCS_GRAYSCALE;
        info.out_color_space = colour ? JCS_RGB : JCS_GRAYSCALE;
        jpeg_start_decompress(&info);
        d->rows = new GreyRows(int32_t(info.output_width), int32_t(info.output_height),
                               colour ? StoredAs::kColour : StoredAs::kGrey);
        GreyRows *rows = d->rows;
        d->line.assign(colour ? size_t(info.output_width) * 3 : 0, 0);
        while (info.output_scanline < info.output_height) {
            const int32_t y = int32_t(info.output_scanline);
            JSAMPROW row = colour ? d->line.data() : rows->Row(y);
            jpeg_read_scanlines(&info, &row, 1);
            if (!colour) continue;
            uint8_t *to = rows->Row(y);
            for (int32_t x = 0; x < int32_t(info.output_width); ++x) {
                const uint8_t *c = &d->line[size_t(x) * 3];
                to[x] = GreyOf8(c[0], c[1], c[2]);
                rows->Channels(y, x, c[0], c[1], c[2]);
            }
        }
        jpeg_finish_decompress(&info);
        if (info.density_unit == 1)
            SetPageDpi(DpiFromInch(info.X_density), DpiFromInch(info.Y_density), &rows->page());
        else if (info.density_unit == 2)
            SetPageDpi(DpiFromCentimetre(info.X_density), DpiFromCentimetre(info.Y_density), &rows->page());
        if (colour) /* grey of 0 and 255 only: pure black and white colour */
            rows->CheckBilevel();
        rows->Finish(out);
        result = FormatLoad::kLoaded;
    }
    jpeg_destroy_decompress(&info);
    delete d->rows;
    return result;
}

} // namespace dw
