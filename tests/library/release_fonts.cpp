/* For the C tests: the caption fonts' caches that cairo and fontconfig keep as long as the
 * process, let go at its end, as the command does, so that a leak checker sees nothing left
 * (the library leaves them be: another thread may be drawing). */
#include "sheets/part_caption.h"

extern "C" void ReleaseFontsAtExit(void) { dw::sheets::ReleaseCaptionFonts(); }
