#include "bench/sweep/geometries.h"

namespace sweep {

namespace {

GridParams Request(const Design &d, uint16_t chars, uint32_t length) {
    GridParams p{};
    p.scanResolution = d.designScan;
    p.printResolutionX = d.printX;
    p.printResolutionY = d.printY;
    p.cellTable = d.table;
    p.requestedCharsPerLine = chars;
    p.minEccLevel = 20;
    p.dataLength = length;
    return p;
}

/* The geometry of `length` bytes at `chars` a line; false when the writer refuses. */
bool Size(const Design &d, uint16_t chars, uint32_t length, Geometry *g) {
    GridParams p = Request(d, chars, length);
    uint16_t w = 0, h = 0;
    if (GetGridParam(&p, &w, &h) != DW_OK) return false;
    g->design = d;
    g->chars = p.charsPerLine;
    g->lines = p.lines;
    g->payload = length;
    g->ecc = p.minEccLevel;
    g->widthPx = w;
    g->heightPx = h;
    g->dX = (w - 32) / (p.charsPerLine * 8);
    g->dY = (h - 32) / (p.lines * 4 / 3);
    return true;
}

/* The most bytes whose symbol keeps `lines` lines or fewer (lines grow with the payload). */
bool Full(const Design &d, uint16_t chars, uint16_t lines, Geometry *g) {
    uint32_t low = 0, high = DW_MAX_PAYLOAD + 1;
    while (high - low > 1) {
        const uint32_t mid = (low + high) / 2;
        Geometry t;
        if (Size(d, chars, mid, &t) && t.lines <= lines)
            low = mid;
        else
            high = mid;
    }
    return low > 0 && Size(d, chars, low, g) && g->lines == lines;
}

std::string Name(const Design &d) {
    std::string s = d.family + "-" + std::to_string(d.printX);
    if (d.printY != d.printX) s.append("x").append(std::to_string(d.printY));
    if (d.family != "fax") s.append("-s").append(std::to_string(d.designScan));
    return s;
}

/* Printers and scan resolutions the command takes: every scan resolution of the standard
 * table at 600 dpi, the small and large ends of both tables, odd compact rows, fax mode on
 * square and non-square printers, and a non-square standard printer. */
const std::vector<Design> &Designs() {
    static const std::vector<Design> all = {
        {"standard", 600, 600, 300, 0},  {"standard", 600, 600, 200, 0}, {"standard", 600, 600, 400, 0},
        {"standard", 600, 600, 600, 0},  {"standard", 300, 300, 300, 0}, {"standard", 1200, 1200, 600, 0},
        {"standard", 600, 1200, 300, 0}, {"compact", 600, 600, 400, 1},  {"compact", 1200, 1200, 300, 1},
        {"compact", 681, 681, 600, 1},   {"compact", 909, 909, 400, 1},  {"fax", 300, 300, 204, 0},
        {"fax", 600, 600, 204, 0},       {"fax", 200, 400, 204, 0},
    };
    return all;
}

} // namespace

GridParams WriterRequest(const Geometry &g) { return Request(g.design, g.chars, g.payload); }

std::vector<Geometry> SweepGeometries() {
    /* every count of 16 or fewer, then a spread up to the widest */
    const uint16_t chars[] = {4, 8, 12, 16, 20, 28, 40, 52, 68, 84};
    std::vector<Geometry> out;
    for (const Design &d : Designs())
        for (uint16_t c : chars) {
            Geometry tiny;
            if (Size(d, c, 1, &tiny)) {
                tiny.size = "tiny";
                out.push_back(tiny);
            }
            /* tall symbols only where they stay narrow */
            std::vector<uint16_t> lines = {24, 48, 96};
            if (c <= 16) lines.push_back(240);
            for (uint16_t l : lines) {
                Geometry g;
                if (!Full(d, c, l, &g)) continue;
                g.size = "full";
                out.push_back(g);
            }
        }
    for (Geometry &g : out)
        g.id = Name(g.design) + "-c" + std::to_string(g.chars) + "-l" + std::to_string(g.lines) + "-" + g.size;
    return out;
}

} // namespace sweep
