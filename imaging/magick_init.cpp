#include "imaging/magick_init.h"

#include <mutex>

#include <Magick++.h>

#include "imaging/image_limits.h"

namespace dw {

void EnsureMagick() {
    static std::once_flag once;
    std::call_once(once, [] {
        /* Without GraphicsMagick's own signal handlers, which would end the process with
         * the signal's number as its exit code: a signal keeps its default (or the
         * program's own) action, and the command ends by it as a caller expects. */
        MagickLib::ExceptionInfo exception;
        MagickLib::GetExceptionInfo(&exception);
        MagickLib::InitializeMagickEx(nullptr, MAGICK_OPT_NO_SIGNAL_HANDER, &exception);
        MagickLib::DestroyExceptionInfo(&exception);
        /* Every decoder is held to the reader's image limits and to memory: no pixel
         * cache may spill into memory-mapped or temporary files on disk. */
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
