/* A white band across a symbol (a scanner's dropout) leaves a row or two of the map empty
 * between two parts of the symbol. The region search keeps such parts in one region when
 * one of them is too short to be analysed alone, and a leaf whose fit fails is widened over
 * a strip the smoothing wore away. Marking the strip and the gap textured, where both sides
 * of the gap are, makes the parts one blob, so the blob isolation keeps the whole symbol
 * and its outline. */
#include "framing/framer.h"

namespace dw {
namespace {

/* A leaf seen as lines: rows (across) or columns (!across), each `from` to `to` cells long. */
struct Lines {
    CellMap &map;
    bool across;
    int32_t from, to;

    bool Textured(int32_t line, int32_t i) const {
        return (across ? map.Textured(i, line) : map.Textured(line, i)) != 0;
    }
    bool Raw(int32_t line, int32_t i) const { return across ? map.RawTextured(i, line) : map.RawTextured(line, i); }
    void Mark(int32_t line, int32_t i) const { across ? map.SetTextured(i, line, 1) : map.SetTextured(line, i, 1); }
    bool Empty(int32_t line) const {
        for (int32_t i = from; i < to; ++i)
            if (Textured(line, i)) return false;
        return true;
    }
    int32_t RawCount(int32_t line) const {
        int32_t n = 0;
        for (int32_t i = from; i < to; ++i) n += Raw(line, i);
        return n;
    }
};

/* The strip beyond a gap of 1 to kBandGap lines without any raw texture next to `edge`
 * (step -1: before it, +1: after it), raw textured over three quarters of the leaf; -1
 * without one. */
int32_t StripBeyond(const Lines &lines, int32_t edge, int32_t step, int32_t limit) {
    for (int32_t k = 1; k <= int32_t(kBandGap); ++k) {
        const int32_t line = edge + step * k;
        if (line <= 0 || line >= limit || lines.RawCount(line) != 0) return -1;
        const int32_t strip = line + step;
        if (strip > 0 && strip < limit && 4 * lines.RawCount(strip) >= 3 * (lines.to - lines.from)) return strip;
    }
    return -1;
}

/* Marks the raw textured cells of the lines first .. last - 1 that hold no textured cell,
 * then fills every gap of at most kBandGap empty lines between two lines holding textured
 * cells, where both its sides are textured. */
void Bridge(const Lines &lines, int32_t first, int32_t last) {
    for (int32_t line = first; line < last; ++line)
        if (lines.Empty(line))
            for (int32_t i = lines.from; i < lines.to; ++i)
                if (lines.Raw(line, i)) lines.Mark(line, i);
    for (int32_t line = first + 1; line < last; ++line) {
        if (!lines.Empty(line) || lines.Empty(line - 1)) continue;
        int32_t end = line;
        while (end < last && end - line < int32_t(kBandGap) && lines.Empty(end)) ++end;
        if (end >= last || lines.Empty(end)) continue; /* no textured line after the gap, or too wide */
        for (int32_t i = lines.from; i < lines.to; ++i)
            if (lines.Textured(line - 1, i) && lines.Textured(end, i))
                for (int32_t g = line; g < end; ++g) lines.Mark(g, i);
        line = end;
    }
}

} // namespace

bool Framer::ReachAcrossBand(Region &leaf) {
    const Lines rows{map_, true, leaf.x0, leaf.x1}, columns{map_, false, leaf.y0, leaf.y1};
    const int32_t top = StripBeyond(rows, leaf.y0, -1, map_.Down());
    const int32_t bottom = StripBeyond(rows, leaf.y1 - 1, 1, map_.Down());
    const int32_t left = StripBeyond(columns, leaf.x0, -1, map_.Across());
    const int32_t right = StripBeyond(columns, leaf.x1 - 1, 1, map_.Across());
    if (top >= 0) leaf.y0 = uint16_t(top);
    if (bottom >= 0) leaf.y1 = uint16_t(bottom + 1);
    if (left >= 0) leaf.x0 = uint16_t(left);
    if (right >= 0) leaf.x1 = uint16_t(right + 1);
    return top >= 0 || bottom >= 0 || left >= 0 || right >= 0;
}

void Framer::BridgeBands(const Region &leaf) {
    Bridge(Lines{map_, true, leaf.x0, leaf.x1}, leaf.y0, leaf.y1);
    Bridge(Lines{map_, false, leaf.y0, leaf.y1}, leaf.x0, leaf.x1);
}

} // namespace dw
