/* PNG files written by hand, for headers that declare what a test needs: any size,
 * depth and colour type, with every row the same (so a huge image stays a small file)
 * or with no pixel data at all. */
#ifndef DW_TESTS_IMAGING_PNG_FILE_H
#define DW_TESTS_IMAGING_PNG_FILE_H

#include <cstdint>
#include <vector>

namespace dw::test {

/* colourType 0 grey, 2 RGB, 4 grey and alpha, 6 RGBA. `row` is one row's samples
 * (without the filter byte); rows = 0 writes the header and an empty image stream. */
std::vector<uint8_t> PngFile(uint32_t width, uint32_t height, int depth, int colourType,
                             const std::vector<uint8_t> &row, uint32_t rows);

/* A valid image: every row is `row`. */
inline std::vector<uint8_t> UniformPng(uint32_t width, uint32_t height, int depth, int colourType,
                                       const std::vector<uint8_t> &row) {
    return PngFile(width, height, depth, colourType, row, height);
}

} // namespace dw::test

#endif
