#include "writer/cell_tables.h"

#include <cstddef>
#include <initializer_list>

namespace dw {
namespace {

struct Row {
    uint32_t print;
    CellEntry byScan[4];
};

constexpr CellEntry X(int d) { return {d, true}; }
constexpr CellEntry Sq(int d) { return {d, false}; }
constexpr CellEntry None{};

/* Scan columns 200, 300, 400, 600. With these a cell covers three to four scan pixels. */
constexpr uint32_t kStandardScans[4] = {200, 300, 400, 600};
constexpr Row kStandard[] = {
    {200, {X(3), X(2), Sq(2), None}},   {300, {Sq(5), X(3), Sq(3), Sq(2)}}, {360, {Sq(6), Sq(4), Sq(3), Sq(2)}},
    {400, {X(6), X(4), X(3), X(2)}},    {454, {X(7), X(5), X(4), X(3)}},    {600, {X(9), X(6), Sq(5), X(3)}},
    {681, {X(11), X(7), X(6), X(4)}},   {727, {X(11), X(8), X(6), X(4)}},   {909, {X(14), X(10), X(7), X(5)}},
    {1200, {X(18), X(12), X(9), X(6)}},
};

/* Scan columns 300, 400, 600; about two and a half to three and a third scan pixels a cell. */
constexpr uint32_t kCompactScans[3] = {300, 400, 600};
constexpr Row kCompact[] = {
    {454, {X(4), X(3), X(2)}}, {600, {None, X(4), None}}, {681, {X(6), X(5), X(3)}},
    {727, {X(7), X(5), X(4)}}, {909, {X(8), X(6), X(4)}}, {1200, {X(11), X(8), X(6)}},
};

/* Resolutions of their own stay; others round to the nearest hundred (190..289 -> 200). */
uint32_t NormalisePrint(uint32_t print) {
    for (uint32_t keep : {360u, 454u, 681u, 727u, 909u, 1200u})
        if (print == keep) return print;
    return (print + 10) / 100 * 100;
}

template <size_t Rows, size_t Cols>
CellEntry Lookup(const Row (&table)[Rows], const uint32_t (&scans)[Cols], uint32_t scan, uint32_t print) {
    if (scan == 0) scan = 300;
    for (size_t c = 0; c < Cols; ++c) {
        if (scans[c] != scan) continue;
        for (const Row &row : table)
            if (row.print == print) return row.byScan[c];
    }
    return None;
}

} // namespace

CellEntry LookupStandardCell(uint32_t scan, uint32_t print) {
    return Lookup(kStandard, kStandardScans, scan, NormalisePrint(print));
}

CellEntry LookupCompactCell(uint32_t scan, uint32_t print) { return Lookup(kCompact, kCompactScans, scan, print); }

} // namespace dw
