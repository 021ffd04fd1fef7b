/* The entry of dotweave-magick.so. */
#include "imaging/magick_codec.h"
#include "imaging/magick_module.h"

namespace {

// Filled by position, so the order must follow MagickModule; LoadModule reads the version through
// an untyped pointer.
constexpr dw::MagickModule kTable = {dw::MagickModule::kVersion, dw::DecodeWithMagick, dw::EncodeWithMagick,
                                     dw::WriteRgbWithMagick};

} // namespace

// The unmangled name must equal kEntry for dlsym.
extern "C" __attribute__((visibility("default"))) const void *dotweave_magick_module() { return &kTable; }
