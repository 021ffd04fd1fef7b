/* FillGrid: the writer's main road, from payload to a framed monochrome symbol bitmap. */
#include "dotweave/writer.h"
#include "writer/dots_per_cell.h"
#include "writer/cell_widener.h"
#include "writer/encoder.h"
#include "writer/geometry.h"
#include "writer/mono_raster.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace dw {
namespace {

constexpr int32_t kMargin = 16;

/* The caller's bitmap must be one-plane, one-bit, exactly the symbol plus its margins. */
int32_t CheckBitmap(const MonoBitmap *b, uint64_t width, uint64_t height) {
    if (!b || b->type != 0 || b->planes != 1 || b->bitsPerPixel != 1) return DW_ERR_BITMAP;
    if (uint64_t(b->width) != width || uint64_t(b->height) != height) return DW_ERR_BITMAP;
    if (b->bytesPerLine < (b->width + 7) / 8) return DW_ERR_BITMAP;
    if (!b->bits) return DW_ERR_DRAWING;
    return DW_OK;
}

/* Copies cell rows [first, first + count) enlarged to dX x dY blocks at (16, 16 + first * dY).
 * The margin is 16 pixels, so the symbol starts on a byte boundary. */
void ScaleRows(const CellImage &cells, uint32_t first, uint32_t count, const CellWidener &widen, uint32_t dX,
               uint32_t dY, MonoBitmap &b) {
    const size_t symbolBytes = size_t{cells.bytesPerRow} * dX;
    for (uint32_t r = first; r < first + count; ++r) {
        uint8_t *top = b.bits + (size_t{kMargin} + size_t{r} * dY) * size_t(b.bytesPerLine) + kMargin / 8;
        widen.Widen(cells.Row(r), cells.bytesPerRow, top);
        for (uint32_t k = 1; k < dY; ++k) std::memcpy(top + size_t(k) * size_t(b.bytesPerLine), top, symbolBytes);
    }
}

int32_t Fill(GridParams *p, MonoBitmap *bitmap) {
    int dX = p->dotsPerCell, dY = p->dotsPerCell;
    if (dX == 0)
        if (int32_t r = DotsPerCell(*p, &dX, &dY); r != DW_OK) return r;

    EccParams ecc;
    if (ComputeGeometry(p, &ecc, nullptr, nullptr) != DW_OK) return DW_ERR_BAD_REQUEST;
    if (p->dataLength && !p->data) return DW_ERR_BAD_REQUEST;

    CellImage cells;
    cells.bytesPerRow = ecc.charsPerLine;
    cells.rows = ecc.lines * 4 / 3;
    try {
        cells.bits.assign(size_t{cells.bytesPerRow} * cells.rows, 0xFF);
    } catch (const std::bad_alloc &) {
        return DW_ERR_DRAWING;
    }
    if (int32_t r = EncodeSymbol(*p, ecc, &cells); r != DW_OK) return r;

    const uint64_t width = uint64_t{cells.bytesPerRow} * 8 * uint32_t(dX);
    const uint64_t height = uint64_t{cells.rows} * uint32_t(dY);
    if (int32_t r = CheckBitmap(bitmap, width + 2 * kMargin, height + 2 * kMargin); r != DW_OK) return r;
    std::memset(bitmap->bits, 0xFF, size_t(bitmap->bytesPerLine) * size_t(bitmap->height));

    /* Bands of about 64 KB of destination, at least one row even for huge cells. */
    const uint32_t band = std::max<uint32_t>(1, uint32_t(65280 / ((width + 7) / 8)) / uint32_t(dY));
    const CellWidener widen{uint32_t(dX)};
    int32_t result = DW_OK;
    for (uint32_t y = 0; y < cells.rows; y += band) {
        const uint32_t count = std::min(band, cells.rows - y);
        if (p->progress && p->progress(102, int32_t(50 + (uint64_t{y} + count) * 50 / cells.rows), 0) != 1) {
            result = DW_ERR_CANCELLED;
            break;
        }
        ScaleRows(cells, y, count, widen, uint32_t(dX), uint32_t(dY), *bitmap);
    }

    /* Two outlines hugging the symbol: through (15, 15) and (14, 14) and their mirrors. */
    const int32_t w = int32_t(width), h = int32_t(height);
    PaintOutline(*bitmap, kMargin - 1, kMargin - 1, kMargin + w, kMargin + h);
    PaintOutline(*bitmap, kMargin - 2, kMargin - 2, kMargin + w + 1, kMargin + h + 1);
    return result;
}

} // namespace
} // namespace dw

extern "C" DW_API int32_t FillGrid(GridParams *params, MonoBitmap *bitmap) {
    if (!params) return DW_ERR_BAD_REQUEST;
    return dw::Fill(params, bitmap);
}
