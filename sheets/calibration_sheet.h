#pragma once
/* The calibration sheet: rulers in millimetres and inches, patches of 1, 2, 3 and 4 dot
 * checkerboards, and one small symbol for each cell size that the cell tables offer at
 * the print resolution. Printed and scanned, it shows whether the printer prints at the
 * size and density asked for, and which cell size the printer and scanner read. */
#include "support/owned_bitmap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dw::sheets {

/* One symbol of the sheet: the table entry that gives its cell size. */
struct CalibrationSymbol {
    int dotsX = 0, dotsY = 0; /* printer dots per cell */
    uint16_t scanDpi = 0;     /* the scan resolution the entry is for */
    bool compact = false;     /* compact cell table */
    /* The symbol's payload, which says all of the above: "dotweave calibration: ..." */
    std::string Label(uint16_t printX, uint16_t printY) const;
};

/* The distinct cell sizes of both tables at this print resolution, smallest first. */
std::vector<CalibrationSymbol> CalibrationSymbols(uint16_t printX, uint16_t printY);

/* Draws the sheet at the print resolution; null with *error when no table entry fits. */
std::unique_ptr<OwnedBitmap> DrawCalibrationSheet(uint16_t printX, uint16_t printY, std::string *error);

} // namespace dw::sheets
