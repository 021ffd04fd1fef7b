#include "channel/photo_jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "imaging/jpeg_error_jump.h"

namespace dw::channel {

namespace {

void Put16(std::vector<uint8_t> &b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t> &b, uint32_t v) {
    Put16(b, uint16_t(v));
    Put16(b, uint16_t(v >> 16));
}

/* An IFD entry whose value fits in its own four bytes (a SHORT) or lies at `offset`. */
void Entry(std::vector<uint8_t> &b, uint16_t tag, uint16_t type, uint32_t value) {
    Put16(b, tag);
    Put16(b, type);
    Put32(b, 1);
    Put32(b, value);
}

/* The EXIF segment's body: a little-endian TIFF header and one IFD with the orientation
 * (upright), the resolution in both directions and its unit (inches). */
std::vector<uint8_t> ExifResolution() {
    constexpr uint16_t kShort = 3, kRational = 5;
    constexpr uint32_t kIfd = 8, kEntries = 4, kRationals = kIfd + 2 + 12 * kEntries + 4;
    std::vector<uint8_t> b = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0};
    Put32(b, kIfd);
    Put16(b, kEntries);
    Entry(b, 0x0112, kShort, 1);
    Entry(b, 0x011A, kRational, kRationals);
    Entry(b, 0x011B, kRational, kRationals + 8);
    Entry(b, 0x0128, kShort, 2);
    Put32(b, 0); /* no further IFD */
    for (int i = 0; i < 2; ++i) {
        Put32(b, kPhotoDpi);
        Put32(b, 1);
    }
    return b;
}

} // namespace

bool EncodePhotoJpeg(const std::vector<uint8_t> &rgb, int32_t width, int32_t height, int quality,
                     std::vector<uint8_t> *file, std::string *error) {
    /* made before the jump point, which must not skip a destructor */
    const std::vector<uint8_t> exif = ExifResolution();
    jpeg_compress_struct info{};
    dw::JpegErrorJump errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = dw::JumpOnJpegError;
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        *error = std::string("JPEG coding failed: ") + errors.message;
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 2;
    for (int c = 1; c < 3; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    info.write_JFIF_header = TRUE;
    info.density_unit = 1;
    info.X_density = info.Y_density = kPhotoDpi;
    jpeg_start_compress(&info, TRUE);
    jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), unsigned(exif.size()));
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + size_t(info.next_scanline) * size_t(width) * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    file->assign(buffer, buffer + size);
    std::free(buffer);
    return true;
}

} // namespace dw::channel
