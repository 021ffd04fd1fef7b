#include "imaging/magick_init.h"

#include <mutex>

#include <Magick++.h>

namespace dw {

void EnsureMagick()
{
    // The library's own process-wide setup; nothing of ours is kept.
    static std::once_flag once;
    std::call_once(once, [] { Magick::InitializeMagick(nullptr); });
}

} // namespace dw
