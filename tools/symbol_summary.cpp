/*
 * Works out the geometry of a sized symbol and formats it as text or as JSON. Summarise asks the
 * writer for the sizes and derives the dots per cell from them; both formatters then need that
 * summary together with the record it came from. Summarise leaves largerCells false, so a caller
 * that chose larger cells sets it before formatting.
 */
#include "tools/symbol_summary.h"

#include <cstdio>
#include <string>

namespace dw::cli {

SymbolSummary Summarise(const GridParams &params) {
    SymbolSummary s;
    // The writer's functions take a pointer they could write through, so they get a copy and the
    // caller's record stays as it was.
    GridParams p = params;
    GetGridParam(&p, &s.bitmapWidth, &s.bitmapHeight);
    GetGridSize(&p, &s.paperWidth, &s.paperHeight);
    // 32 pixels of each side are not cells, and a character is 8 cells wide: 1952 pixels at 40
    // characters give 1920 / 320 = 6 dots. A record with no characters or lines would divide by
    // zero.
    s.dotsX = (s.bitmapWidth - 32) / (p.charsPerLine * 8);
    // Three data lines fill four rows, multiplied first so that nothing is lost: 24 lines are 32
    // rows.
    s.dotsY = (s.bitmapHeight - 32) / (p.lines * 4 / 3);
    GetDataLength(&p, &s.largestPayload);
    return s;
}

std::string SummaryText(const GridParams &p, const SymbolSummary &s) {
    char text[1024];
    // Paper sizes are in hundredths of an inch, and the two-digit remainder keeps its zero: 805
    // prints as 8.05.
    std::snprintf(text, sizeof text,
                  "cells:             %d x %d printer dots\n"
                  "characters/line:   %u\n"
                  "data lines:        %u\n"
                  "error correction:  %u %% (codewords of %u bytes, %u check bytes)\n"
                  "payload:           %u bytes\n"
                  "bitmap:            %u x %u pixels at %u x %u dpi\n"
                  "paper size:        %u.%02u x %u.%02u in (framed symbol)\n"
                  "largest payload:   %d bytes with these options\n",
                  s.dotsX, s.dotsY, p.charsPerLine, p.lines, p.eccLevel, p.codewordLength, p.checkBytes, p.dataLength,
                  s.bitmapWidth, s.bitmapHeight, p.printResolutionX, p.printResolutionY, s.paperWidth / 100,
                  s.paperWidth % 100, s.paperHeight / 100, s.paperHeight % 100, s.largestPayload);
    std::string out = text;
    if (s.largerCells)
        out += "larger cells:      sized for a " + std::to_string(p.scanResolution) +
               "-dpi scan, as the document is small (-s 300 keeps the smaller cells)\n";
    // The area in characters times lines decides, not either side alone; both sizes named in the
    // warning come to 192.
    if (uint32_t{p.charsPerLine} * p.lines < DW_SMALLEST_FOUND_SYMBOL)
        out += "warning:           a symbol this small is not found on a scan; the smallest found\n"
               "                   are 4 characters x 48 lines and 8 characters x 24 lines\n";
    return out;
}

Json SummaryJson(const GridParams &p, const SymbolSummary &s) {
    // foundOnScans is the opposite of the test behind the warning in SummaryText, so the two must
    // change together. A scan resolution of 0 is reported as 300, the value the cell lookup puts
    // in its place.
    return {{"dotsPerCell", {s.dotsX, s.dotsY}},
            {"charsPerLine", p.charsPerLine},
            {"lines", p.lines},
            {"eccLevel", p.eccLevel},
            {"codewordLength", p.codewordLength},
            {"checkBytes", p.checkBytes},
            {"payloadBytes", p.dataLength},
            {"bitmapWidth", s.bitmapWidth},
            {"bitmapHeight", s.bitmapHeight},
            {"printDpi", {p.printResolutionX, p.printResolutionY}},
            {"paperWidth", s.paperWidth},
            {"paperHeight", s.paperHeight},
            {"largestPayload", s.largestPayload},
            {"foundOnScans", uint32_t{p.charsPerLine} * p.lines >= DW_SMALLEST_FOUND_SYMBOL},
            {"scanDpi", p.scanResolution ? p.scanResolution : 300u},
            {"largerCells", s.largerCells}};
}

} // namespace dw::cli
