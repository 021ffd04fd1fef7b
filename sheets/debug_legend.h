#pragma once
/* The key to the colours of a debug image: a white strip, as wide as the page, with a
 * swatch and a label for each colour, added below the page so that it hides nothing. */
#include <cstdint>
#include <string>
#include <vector>

namespace dw::sheets {

struct LegendEntry {
    uint8_t r, g, b;
    std::string label;
};

/* The strip as RGB rows, 3 bytes a pixel, `width` pixels wide; its height in *height.
 * Text and swatches grow with the page, so the legend reads at the scale of the page.
 * It lets go of cairo's and fontconfig's font caches when done, so no other cairo object
 * may be alive while it runs. */
std::vector<uint8_t> DrawLegend(int width, const std::vector<LegendEntry> &entries, int *height);

} // namespace dw::sheets
