/* The reader's cell-pitch tables, which mirror the writer's dots-per-cell tables, and the
 * estimates of characters per line and data lines made from a frame. */
#include "reader/resolution_tables.h"

#include <cstdint>

namespace dw {
namespace {

/* Columns: scan 200, 300, 400, 600; 0 = no entry. */
struct PitchRow {
    int32_t print;
    int32_t pitch[4];
};

constexpr PitchRow kStandard[] = {
    {100, {0, 900, 0, 0}},           {200, {900, 900, 1200, 900}},  {300, {1000, 900, 1200, 1200}},
    {360, {1000, 1000, 1000, 1000}}, {400, {900, 900, 900, 900}},   {454, {925, 912, 1057, 1189}},
    {600, {900, 900, 1000, 900}},    {681, {969, 925, 1057, 1057}}, {727, {908, 990, 990, 990}},
    {909, {924, 991, 924, 990}},     {1200, {900, 900, 900, 900}},
};

/* The compact table has no scan-200 column. */
constexpr PitchRow kCompact[] = {
    {454, {0, 792, 792, 792}}, {600, {0, 0, 798, 0}},     {681, {0, 792, 881, 792}},
    {727, {0, 867, 825, 990}}, {909, {0, 792, 792, 792}}, {1200, {0, 825, 798, 900}},
};

int ScanColumn(int32_t scan) {
    switch (scan) {
    case 200: return 0;
    case 300: return 1;
    case 400: return 2;
    case 600: return 3;
    default: return -1;
    }
}

/* Print resolutions of their own row stay; others count as the nearest hundred below +10. */
int32_t NormalisePrint(int32_t print) {
    switch (print) {
    case 204:
    case 360:
    case 454:
    case 681:
    case 727:
    case 909:
    case 1200: return print;
    default: return ((print + 10) / 100) * 100;
    }
}

template <size_t Count>
int32_t Lookup(const PitchRow (&table)[Count], int32_t print, int column) {
    if (column < 0) return -1;
    for (const PitchRow &row : table)
        if (row.print == print) return row.pitch[column] ? row.pitch[column] : -1;
    return -1;
}

} // namespace

int32_t CellPitch(int32_t scan, int32_t print, int32_t table) {
    if (scan == 0) scan = 300;
    if (table == 1) return Lookup(kCompact, print, ScanColumn(scan));
    print = NormalisePrint(print);
    /* Fax mode: cells of 0.02 inch, 6 pixels at 300 dpi. */
    if (print == 204) return scan == 200 ? 1200 : scan == 300 ? 1800 : 6 * scan;
    return Lookup(kStandard, print, ScanColumn(scan));
}

int32_t EstimateCharsPerLine(const ReadFrame &f, int32_t print, int32_t scan, int32_t table) {
    const int64_t p = CellPitch(scan, print, table);
    if (p < 0) return DW_ERR_BAD_REQUEST;
    const int64_t dx = int64_t{f.tr.x} - f.tl.x, dy = int64_t{f.tr.y} - f.tl.y;
    if (dx == 0) return DW_ERR_BAD_REQUEST; /* a degenerate frame has no top edge to measure */
    const int64_t length = dx + (dy * dy) / (2 * dx);
    const int64_t hundredths = (length * 30000) / (8 * p);
    const int64_t quads = ((hundredths + 100) * 100) / 40000;
    const int64_t chars = 4 * quads;
    return chars >= 4 && chars <= 84 ? int32_t(chars) : DW_ERR_BAD_REQUEST;
}

int32_t EstimateLines(const ReadFrame &f, int32_t chars) {
    const int64_t h = int64_t{f.br.y} + f.bl.y - f.tr.y - f.tl.y;
    const int64_t w = int64_t{f.br.x} + f.tr.x - f.bl.x - f.tl.x;
    if (w == 0) return 24; /* zero width: no proportion to go by */
    const int64_t r = (h * chars * 24) / (4 * w);
    const int64_t lines = 24 * ((r + 12) / 24);
    if (lines < 24) return 24;
    return lines > INT32_MAX ? INT32_MAX / 24 * 24 : int32_t(lines);
}

int32_t IntegerSqrt(int32_t n) {
    int32_t x = 100, previous = 0;
    for (int step = 0; step < 20; ++step) {
        if (x == 0) return 0; /* only n = 0 drives the estimate to 0 */
        x = (n / x + x) >> 1;
        if (x == previous) break;
        previous = x;
    }
    return x;
}

} // namespace dw
