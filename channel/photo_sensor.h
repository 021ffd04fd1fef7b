/* The camera's sensor and the phone's rebuilding of a colour picture from it. */
#ifndef DW_CHANNEL_PHOTO_SENSOR_H
#define DW_CHANNEL_PHOTO_SENSOR_H

#include <cstdint>
#include <vector>

#include "channel/photo_planes.h"

namespace dw::channel {

class Random;

/* The colour a sensor pixel sees through an RGGB Bayer filter: 0 red, 1 green, 2 blue. */
inline int BayerColour(int64_t x, int64_t y) {
    return (y & 1) == 0 ? ((x & 1) == 0 ? 0 : 1) : ((x & 1) == 0 ? 1 : 2);
}

/* One colour per pixel, with Gaussian noise of the given sigma in 8-bit levels. */
Plane Mosaic(const RgbPlanes &light, double noiseLevels, Random &random);

/* Each missing colour the mean of the pixels of that colour among the eight neighbours. */
RgbPlanes Demosaic(const Plane &mosaic);

/* Rounded and clamped 8-bit R G B bytes, rows top first. */
std::vector<uint8_t> Interleave(const RgbPlanes &picture);

} // namespace dw::channel

#endif
