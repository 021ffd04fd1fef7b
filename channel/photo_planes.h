/* A colour picture in the making: three float planes of 8-bit levels, rows top first. */
#ifndef DW_CHANNEL_PHOTO_PLANES_H
#define DW_CHANNEL_PHOTO_PLANES_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dw::channel {

struct Plane {
    int64_t width = 0, height = 0;
    std::vector<float> values;

    Plane() = default;
    Plane(int64_t w, int64_t h) : width(w), height(h), values(size_t(w * h), 0.0f) {}
    float &At(int64_t x, int64_t y) { return values[size_t(y * width + x)]; }
    float At(int64_t x, int64_t y) const { return values[size_t(y * width + x)]; }
};

struct RgbPlanes {
    Plane channel[3]; /* red, green, blue */
};

} // namespace dw::channel

#endif
