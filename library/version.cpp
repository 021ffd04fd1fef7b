/*
 * Hands out the version string the library itself was compiled with.
 */
#include "dotweave/document.h"

extern "C" DW_API const char *dw_version(void) { return DOTWEAVE_VERSION; }
