/* GraphicsMagick must be initialised once per process before its first use. */
#ifndef DW_IMAGING_MAGICK_INIT_H
#define DW_IMAGING_MAGICK_INIT_H

namespace dw {

/* Safe to call from any thread, any number of times. It also sets the library's
 * resource limits (image_limits.h): bounded memory, no pixel cache on disk. */
void EnsureMagick();

} // namespace dw

#endif
