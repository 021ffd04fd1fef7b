/*
 * Expands cell bits into runs of printer dots, a 0 bit being black. The constructor precomputes
 * the dots of each byte value for Widen to copy; without that table Widen paints merged runs of
 * black cells directly.
 */
#include "writer/cell_widener.h"

#include "writer/mono_raster.h"

#include <cstring>

namespace dw {

CellWidener::CellWidener(uint32_t dotsPerCell) : dots_(dotsPerCell) {
    if (dots_ > 64) return;
    table_.assign(size_t{256} * dots_, 0xFF);
    // With 3 dots a cell, value 0x7F has only its first cell black and becomes 0x1F 0xFF 0xFF.
    for (uint32_t v = 0; v < 256; ++v)
        for (uint32_t bit = 0; bit < 8; ++bit)
            if (!(v & (0x80u >> bit)))
                PaintBlackRun(&table_[v * dots_], size_t{bit} * dots_, size_t{bit + 1} * dots_);
}

void CellWidener::Widen(const uint8_t *cells, uint32_t bytes, uint8_t *dots) const {
    if (!table_.empty()) {
        for (uint32_t i = 0; i < bytes; ++i)
            std::memcpy(dots + size_t{i} * dots_, &table_[size_t{cells[i]} * dots_], dots_);
        return;
    }
    const uint32_t total = bytes * 8;
    for (uint32_t c = 0; c < total;) {
        if (cells[c / 8] & (0x80 >> (c % 8))) {
            ++c;
            continue;
        }
        uint32_t end = c + 1;
        while (end < total && !(cells[end / 8] & (0x80 >> (end % 8)))) ++end;
        PaintBlackRun(dots, size_t{c} * dots_, size_t{end} * dots_);
        c = end;
    }
}

} // namespace dw
