#pragma once
/* Pages without a symbol, as a scanner delivers them: blank paper, printed text, a
 * photograph's smooth shading, noise. 8-bit grey, 300 dpi, with the scan's noise. */
#include <cstdint>
#include <vector>

namespace dw::test {

struct PlainPage {
    std::vector<uint8_t> pixels;
    uint32_t width = 0, height = 0, bytesPerLine = 0, bitsPerPixel = 8;
};

enum class PlainKind { Blank, Text, Photo, Noise };

/* A page of the given kind and size; the same seed gives the same page. */
PlainPage MakePlainPage(PlainKind kind, uint32_t width, uint32_t height, uint32_t seed = 1);

} // namespace dw::test
