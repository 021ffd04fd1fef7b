/* PrintGrid: copies a monochrome symbol bitmap onto a printer page in bands of about 64 KB. */
#include "dotweave/writer.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr int32_t kProgressEvent = 103;
constexpr int64_t kBandBytes = 65280; /* destination budget of one band */

/* The bitmap must be readable as one plane of one bit per pixel with rows long enough
 * for its width; anything else is never transferred. */
bool Describable(const MonoBitmap *bitmap) {
    return bitmap != nullptr && bitmap->type == 0 && bitmap->planes == 1 && bitmap->bitsPerPixel == 1 &&
           bitmap->width > 0 && bitmap->height > 0 && bitmap->bits != nullptr &&
           bitmap->bytesPerLine >= (int64_t{bitmap->width} + 7) / 8;
}

/* Device pixels from 1/100 inch, truncated and kept to 16 bits as the record's fields are. */
int32_t DevicePixels(uint16_t hundredths, uint16_t dpi) {
    return static_cast<uint16_t>((uint32_t{hundredths} * dpi) / 100u);
}

int32_t PrintBands(const GridParams &params, const PrintSurface &surface, const MonoBitmap &bitmap) {
    const int32_t x = DevicePixels(params.printLeft, params.printResolutionX);
    const int32_t y = DevicePixels(params.printTop, params.printResolutionY);
    const int64_t width = bitmap.width;
    const int64_t height = bitmap.height;
    /* beyond 522,209 pixels of width the budget gives 0 rows; one row a band still advances */
    int64_t band = kBandBytes / ((width + 31) / 8);
    if (band < 1) band = 1;

    if (x + width > surface.horzRes) return DW_ERR_TOO_WIDE;
    if (y + height > surface.vertRes) return DW_ERR_TOO_HIGH;
    if (surface.blitRows == nullptr) return DW_ERR_DRAWING;

    const int64_t bandStride = (width + 31) / 32 * 4;
    std::unique_ptr<uint8_t[]> bandBits(new (std::nothrow) uint8_t[static_cast<size_t>(bandStride * band)]());
    if (!bandBits) return DW_ERR_DRAWING;
    const MonoBitmap bandImage = {0,
                                  static_cast<int32_t>(width),
                                  static_cast<int32_t>(band),
                                  static_cast<int32_t>(bandStride),
                                  1,
                                  1,
                                  bandBits.get()};
    const size_t rowBytes = static_cast<size_t>((width + 7) / 8);

    for (int64_t r = 0; r < height; r += band) {
        if (r + band > height) band = height - r;
        if (params.progress != nullptr) {
            const int32_t percent = static_cast<uint16_t>(((r + band) * 100) / height);
            if (params.progress(kProgressEvent, percent, 0) != 1) return DW_ERR_CANCELLED;
        }
        for (int64_t i = 0; i < band; ++i)
            std::memcpy(bandBits.get() + i * bandStride,
                        bitmap.bits + static_cast<ptrdiff_t>((r + i) * bitmap.bytesPerLine), rowBytes);
        /* a page that refused rows is not a printed symbol */
        if (surface.blitRows(surface.user, x, static_cast<int32_t>(y + r), &bandImage, static_cast<int32_t>(band)) !=
            1)
            return DW_ERR_DRAWING;
    }
    return DW_OK;
}

} // namespace

extern "C" DW_API int32_t PrintGrid(GridParams *params, PrintSurface *surface, const MonoBitmap *bitmap) {
    if (params == nullptr || surface == nullptr) return DW_ERR_BAD_REQUEST;
    if (!Describable(bitmap)) return DW_ERR_BITMAP;
    return PrintBands(*params, *surface, *bitmap);
}
