#pragma once
#include <cstdint>
#include <vector>

namespace dw {

/* The image a read works on: the caller's or an enlarged copy of it. */
struct PageView {
    const uint8_t *pixels = nullptr;
    uint32_t bytesPerLine = 0, width = 0, height = 0, bitsPerPixel = 8;
};

/* One pointer per image row, so that sampling a pixel is two look-ups. */
using RowTable = std::vector<const uint8_t *>;

/* False when the table cannot be obtained. */
bool BuildRowTable(const PageView &page, RowTable *rows);

} // namespace dw
