/*
 * Places a symbol inside equal margins, with optional bars for words, and draws the page on
 * demand. MakePrintLayout makes all random choices once; InkRow only reads the layout, so rows can
 * be asked for in any order and repeatedly with the same result.
 */
#include "channel/print_layout.h"

#include <algorithm>
#include <cstring>

#include "channel/random.h"

namespace dw::channel {

namespace {

/* Text of 12 points: lines 1/6 inch apart, letters 0.07 inch high, words of
 * 0.12 to 0.6 inch with 0.06 inch spaces, kept 1/4 inch clear of the symbol. */
void AddTextLines(PrintLayout &layout, int64_t top, int64_t bottom, double dpi, Random &random) {
    // All truncated to whole dots. The pitch must stay above 0 or the line loop would not end; at
    // 50 dpi it is 8.
    const int64_t pitch = int64_t(dpi / 6), letters = int64_t(dpi * 0.07), space = int64_t(dpi * 0.06);
    const int64_t left = int64_t(dpi * 0.1), right = layout.width - int64_t(dpi * 0.1);
    // A line is set only if its full letter height fits, so a strip with bottom above top gets
    // none.
    for (int64_t y = top; y + letters <= bottom; y += pitch) {
        /* A ragged right edge, as in running text. */
        const int64_t end = right - int64_t(random.Uniform(0.0, 0.25 * (right - left)));
        for (int64_t x = left; x < end;) {
            // The last word is cut at the line's end.
            const int64_t word = std::min(end, x + int64_t(random.Uniform(0.12, 0.6) * dpi));
            layout.text.push_back({x, y, word, y + letters});
            x = word + space;
        }
    }
}

} // namespace

PrintLayout MakePrintLayout(const MonoBitmap &symbol, int64_t margin, uint32_t printDpi, bool text, Random &random) {
    PrintLayout layout;
    layout.width = symbol.width + 2 * margin;
    layout.height = symbol.height + 2 * margin;
    layout.symbolX = margin;
    layout.symbolY = margin;
    if (text) {
        const double dpi = printDpi;
        const int64_t edge = int64_t(dpi * 0.1), clear = int64_t(dpi * 0.25);
        // A margin of 0.3 inch leaves no text: the strip would end at 0.05 inch but starts at 0.1.
        AddTextLines(layout, edge, margin - clear, dpi, random);
        AddTextLines(layout, margin + symbol.height + clear, layout.height - edge, dpi, random);
    }
    return layout;
}

void InkRow(const PrintLayout &layout, const MonoBitmap &symbol, int64_t y, uint8_t *row) {
    // The row must hold layout.width bytes; it is cleared even when y lies off the page.
    std::memset(row, 0, size_t(layout.width));
    if (y < 0 || y >= layout.height) return;
    const int64_t sy = y - layout.symbolY;
    if (sy >= 0 && sy < symbol.height) {
        const uint8_t *bits = symbol.bits + size_t(sy) * size_t(symbol.bytesPerLine);
        uint8_t *to = row + layout.symbolX;
        // In the symbol a set bit is paper and a clear bit ink, the reverse of the row's bytes.
        for (int32_t x = 0; x < symbol.width; ++x) to[x] = ((bits[x >> 3] >> (7 - (x & 7))) & 1) ? 0 : 1;
    }
    for (const InkBar &bar : layout.text)
        if (y >= bar.y0 && y < bar.y1) std::memset(row + bar.x0, 1, size_t(bar.x1 - bar.x0));
}

} // namespace dw::channel
