#pragma once
/* The pages of a CUPS raster stream, as a raster queue's last filter writes them. */
#include <cups/raster.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dw::test {

struct RasterPage {
    cups_page_header2_t header{};
    std::vector<uint8_t> pixels; /* cupsBytesPerLine × cupsHeight */

    uint8_t Grey(uint32_t x, uint32_t y) const { return pixels[size_t(y) * header.cupsBytesPerLine + x]; }
};

/* Every page; stops at the first page that is not whole. */
std::vector<RasterPage> ReadRasterPages(const std::string &stream);

} // namespace dw::test
