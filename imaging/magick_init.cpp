#include "imaging/magick_init.h"

#include <mutex>

#include <Magick++.h>

#include "imaging/image_limits.h"

namespace dw {

void EnsureMagick()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Magick::InitializeMagick(nullptr);
        // Every decoder is held to the reader's image limits and to memory: no pixel
        // cache may spill into memory-mapped or temporary files on disk.
        using namespace MagickLib;
        SetMagickResourceLimit(WidthResource, kMaxImageSide);
        SetMagickResourceLimit(HeightResource, kMaxImageSide);
        SetMagickResourceLimit(PixelsResource, magick_int64_t(kMaxImagePixels));
        SetMagickResourceLimit(MemoryResource, magick_int64_t(kMagickMemoryBytes));
        SetMagickResourceLimit(MapResource, 0);
        SetMagickResourceLimit(DiskResource, 0);
    });
}

} // namespace dw
