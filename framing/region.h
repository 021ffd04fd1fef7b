#pragma once
/* Rectangles of the cell map and the point type shared by the stages. */
#include <cstdint>

namespace dw {

/* [x0, x1) x [y0, y1) in map positions; x1 = 0 stands for across, y1 = 0 for down. */
struct Region {
    uint16_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    uint16_t leaf = 0;
};

struct Point {
    int32_t x = 0, y = 0;
};

} // namespace dw
