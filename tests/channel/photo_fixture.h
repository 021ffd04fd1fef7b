/* Photos for the photo channel's tests: the options of a clean picture and a quick way to
 * take one. */
#ifndef DW_TESTS_CHANNEL_PHOTO_FIXTURE_H
#define DW_TESTS_CHANNEL_PHOTO_FIXTURE_H

#include <cstdint>
#include <string>

#include "channel/photo.h"
#include "channel_fixture.h"

namespace dw::test {

using channel::MakePhoto;
using channel::PhotoOptions;
using channel::PhotoResult;

/* No blur, noise, sharpening or text; upright, and tilted (if at all) about the sheet's
 * horizontal axis. */
PhotoOptions CleanPhoto();

/* Green, the channel a grey level shows best in, of pixel (x, y). */
inline int GreenAt(const PhotoResult &photo, int64_t x, int64_t y) {
    return photo.rgb[3 * size_t(y * photo.width + x) + 1];
}

} // namespace dw::test

#endif
