#pragma once
/* A frame cut short by a band lost across the symbol's top or bottom edge. The locator then
 * frames only the part of the symbol beyond the band, and the sampler, aligning its first
 * band on the first whole line group it meets, stores that group as the symbol's first: every
 * line lands some groups from where it belongs and the header fails. The symbol's height is
 * a whole number of 24-line blocks; at the line pitch the read followed, such a frame is
 * short of one. The lines it holds are placed where they belong in each symbol height it may
 * have been cut from, below each number of lost groups the cut's size allows, and the header's
 * CRC says which placement is the symbol's. */
#include "dotweave/reader.h"

#include <cstdint>

namespace dw {

/* One placement: the symbol's data lines and the lines lost above the frame (0 when the cut
 * is at the bottom). */
struct CutPlacement {
    int32_t whole = 0, above = 0;
};

inline constexpr int kMostPlacements = 12;
/* A whole frame runs from the middle of the first cell row to the middle of the last: three
 * quarters of a line short of its lines. */
inline constexpr int64_t kFrameInset100 = 75;

/* The placements of a frame `lines100` data lines high (1/100 line, at the pitch the read
 * followed), nearest first: the next two whole heights, each with the cut at the bottom and
 * at the top (above the groups nearest the lines it lacks). Their count; none for 0 or less. */
int CutPlacements(int64_t lines100, CutPlacement out[kMostPlacements]);

/* The data lines a read of the frame needs for every placement. */
int32_t LinesNeeded(const CutPlacement *placements, int count);

/* Copies `sampled` lines of chars bytes (symbol order, with their status) into a symbol of
 * p.whole lines at line p.above; the lines it lacks, and bytes the read never reached, are
 * marked as erasures. */
void PlaceLines(const uint8_t *data, const uint8_t *status, uint32_t chars, int32_t sampled, const CutPlacement &p,
                uint8_t *placedData, uint8_t *placedStatus);

/* A line of the sampled symbol and its y in the sampled image. */
struct LineAt {
    int32_t line = -1;
    int64_t y = 0;
};

/* The frame whose first line lies `above` lines over line 0 of a read of `cut` (0: on that
 * line itself, which puts the frame's top edge on the symbol's line groups rather than on the
 * band's edge), at the pitch between the read's lines a and b (y in the sampled image, which
 * is the frame's scaled by num / den). The top edge moves along the side edges, keeping the
 * bottom edge: parallel to itself for 0 lines above, parallel to the bottom edge for more.
 * False when a and b give no pitch or the frame would leave the width x height
 * image. */
bool FrameFromLine(const ReadFrame &cut, int32_t above, LineAt a, LineAt b, int64_t num, int64_t den, int64_t width,
                   int64_t height, ReadFrame *out);

} // namespace dw
