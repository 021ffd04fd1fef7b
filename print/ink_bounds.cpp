/*
 * Finds the smallest box around a bitmap's black pixels, which are its 0 bits, scanning row by
 * row.
 */
#include "print/ink_bounds.h"

#include <algorithm>
#include <cstddef>

namespace dw {

InkBox InkBounds(const MonoBitmap &bitmap) {
    // Starts inside out, so the first black pixel sets all four sides; with no black pixel it
    // stays that way, counts as empty and becomes all zeros.
    InkBox box{bitmap.width, bitmap.height, 0, 0};
    for (int32_t y = 0; y < bitmap.height; ++y) {
        const uint8_t *row = bitmap.bits + static_cast<ptrdiff_t>(y) * bitmap.bytesPerLine;
        for (int32_t x = 0; x < bitmap.width; ++x) {
            if (x % 8 == 0 && row[x / 8] == 0xFF) { /* a white byte: skip its eight pixels */
                // The loop's own ++x adds the eighth step: from 8 to 15, then 16.
                x += 7;
                continue;
            }
            if (!((row[x / 8] >> (7 - x % 8)) & 1)) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x + 1);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    return box.empty() ? InkBox{} : box;
}

} // namespace dw
