#pragma once
/* Where the part symbols go on the sheets of a PDF or PostScript file: as many on each as
 * fit the printable area, in rows from the top left, each at whole printer dots so that
 * every symbol stays dot for dot what the writer drew, each with its caption below it and
 * a quiet zone round its frame that no other ink enters. */
#include "dotweave/writer.h"

#include <cstdint>
#include <vector>

namespace dw::sheets {

struct SheetGeometry {
    int32_t left = 0, top = 0;      /* where the first bitmap's top left goes, in printer dots */
    int32_t width = 0, height = 0;  /* the room for frames and captions */
    int32_t quietX = 0, quietY = 0; /* white kept round each frame */
    int32_t caption = 0;            /* the caption line's height */
};

struct SymbolBox {
    int32_t width = 0, height = 0; /* the symbol bitmap, with its 16-pixel margins */
};

struct Placement {
    uint32_t page = 0;    /* 0 for the first sheet */
    int32_t x = 0, y = 0; /* the bitmap's top left on its sheet */
    int32_t captionY = 0; /* the caption's top, at x plus the bitmap margin */
};

/* The white part of a symbol bitmap's margin beyond its 2-pixel frame. */
inline constexpr int32_t kBitmapWhiteMargin = 14;

/* Where PrintGrid puts a document's one symbol, at the offsets in whole dots, and the top of
 * its caption, a quiet zone below its frame. */
Placement PlaceSingle(const GridParams &params, int32_t bitmapHeight, uint16_t left, uint16_t top);

/* The room for the caption of a sheet's one symbol: from the frame's left as wide as the
 * symbol, or to the right margin (as wide as the left one) where that is wider. */
int32_t SingleCaptionWidth(const Placement &at, int32_t bitmapWidth, int32_t sheetWidth);

/* True when a caption line whose top is at captionY ends on a sheet `height` dots high. */
bool CaptionFits(int32_t captionY, int32_t height, uint16_t dpiY);

/* One placement per symbol, in order; empty when one of them does not fit a sheet. */
std::vector<Placement> LayOutSymbols(const std::vector<SymbolBox> &symbols, const SheetGeometry &sheet);

} // namespace dw::sheets
