/* Our side of a run, through the dotweave command exactly as a user runs it: `info --json` for
 * the symbol's geometry, `encode FILE -o PAGE.pdf` with no other option, `decode PAGE -o FOLDER`. */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bench/paper/outcome.h"

namespace smalldocs {

struct OurSymbol {
    int charsPerLine = 0, lines = 0;
    int dotsX = 0, dotsY = 0;          /* printer dots per cell */
    int widthDots = 0, heightDots = 0; /* the framed symbol */
    int printDpi = 600;
    int scanDpi = 300; /* the scan the cells are made for */
    bool largerCells = false;
    double WidthMm() const { return widthDots * 25.4 / printDpi; }
    double HeightMm() const { return heightDots * 25.4 / printDpi; }
};

/* `dotweave info --json FILE`: the symbol encode would make of the file. */
bool DescribeSymbol(const std::string &file, OurSymbol *out, std::string *error);

/* `dotweave encode FILE -o PDF`. */
bool EncodeToPdf(const std::string &file, const std::string &pdf, std::string *error);

struct OurRead {
    paper::ReadResult result; /* code: decode's exit status */
    double seconds = 0;       /* decode's wall time */
};

/* `dotweave decode PAGE -o FOLDER` (FOLDER made here), the file `name` it writes there compared
 * with `expected`. */
OurRead DecodePage(const std::string &page, const std::string &folder, const std::string &name,
                   const std::vector<uint8_t> &expected);

} // namespace smalldocs
