#pragma once
/* Blob isolation in the cell map: grow the blob over ink at pixel level, trace every
 * blob, estimate each one's quadrilateral and keep only the largest. */
#include "framing/cell_map.h"
#include "framing/numeric.h"
#include "framing/region.h"
#include "framing/working_image.h"

#include <cstdint>

namespace dw {

constexpr int kMaxQuads = 100;

/* Q0-Q1 and Q0-Q2 are two adjacent sides of the estimated quadrilateral. */
struct BlobQuad {
    Point q[4];
};

/* Extreme cells of a traced outline. */
struct Extremes {
    Point top, left, right, bottom;
};

/* 8.8 fixed-point slope from P to Q: 2147483647 when vertical, 1 instead of 0. */
int64_t QuadSlope(Point p, Point q);
/* Foot of (px, py) on the line y * 256 = s x + i, in map positions. */
Point QuadFoot(Point probe, int64_t s, Int128 i);
/* trunc(sqrt(|Q1 - Q0|^2)) x trunc(sqrt(|Q2 - Q0|^2)) */
Int128 QuadSize(const BlobQuad &q);

class BlobIsolator {
public:
    BlobIsolator(CellMap &map, const WorkingImage &img) : map_(map), img_(img) {}
    /* Grows, traces and leaves only the largest blob in the textured layer. */
    void Isolate(const Region &r);

    void GrowLeft(int64_t col, int64_t row);
    void GrowRight(int64_t col, int64_t row, int64_t limit);
    void GrowUp(int64_t col, int64_t row);
    void GrowDown(int64_t col, int64_t row, int64_t limit);

    /* Labels every blob (blob n as n + 2), measures the first 100; returns the count. */
    int32_t TraceBlobs();
    const BlobQuad &Quad(int n) const { return quads_[n]; }
    /* The measured blob of largest size, the first on ties, 0 without any. */
    int32_t SelectLargest(int32_t blobs) const;
    void KeepBlob(int32_t n);

private:
    uint32_t &Label(int64_t col, int64_t row) { return map_.Labels()[size_t(row) * map_.Across() + size_t(col)]; }
    /* The next cell equal to 1 from (sx, sy) in scan order. */
    bool FindUntraced(int64_t &sx, int64_t &sy);
    void FillInterior(uint32_t label, const Extremes &e);
    void EstimateQuad(uint32_t label, const Extremes &e, BlobQuad &q);
    bool InkCell(int64_t x, int64_t y) const { return img_.BlockHasInk(x, y, kCell, kCell); }

    CellMap &map_;
    const WorkingImage &img_;
    BlobQuad quads_[kMaxQuads];
};

} // namespace dw
