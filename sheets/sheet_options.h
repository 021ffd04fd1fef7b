#pragma once
/* What shapes the symbols of a document and the sheets they are printed on. */
#include "print/paper.h"

#include <cstdint>

namespace dw::sheets {

struct SymbolOptions {
    uint16_t printDpiX = 600, printDpiY = 600;
    uint16_t scanDpi = 300;
    bool scanGiven = false;         /* the scan resolution was asked for: its cells are kept */
    uint16_t width = 0, height = 0; /* 1/100 inch */
    uint16_t charsPerLine = 0;
    uint32_t minEccLevel = 20;
    bool compact = false;
};

struct PageOptions {
    Paper paper = Paper::A4;
    uint16_t left = 50, top = 50; /* 1/100 inch */
    bool noSheet = false;         /* an image for no sheet in particular */
    bool noSheetAllowed = false;  /* whether the command takes --paper none (encode does) */
    bool printed = false;         /* the output is a sheet to print: a page, or a whole sheet's bitmap */
};

struct SheetOptions {
    SymbolOptions symbol;
    PageOptions page;
};

} // namespace dw::sheets
