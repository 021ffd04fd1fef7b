/*
 * Starts from the default options and pins the angles, so the seed cannot alter the geometry.
 */
#include "photo_fixture.h"

namespace dw::test {

PhotoOptions CleanPhoto() {
    PhotoOptions o;
    o.text = false;
    o.tiltAxisDegrees = 0;
    o.rotationDegrees = 0;
    o.motionDegrees = 0;
    o.lensBlurPixels = 0;
    o.noiseLevels = 0;
    o.sharpen = 0;
    o.jpegQuality = 95;
    return o;
}

} // namespace dw::test
