/* Region search: split the textured layer level by level along runs of non-empty
 * columns and rows until each region is the bounding box of one blob, and analyse it. */
#include "framing/blob.h"
#include "framing/cleanup.h"
#include "framing/framer.h"

#include <algorithm>
#include <cstring>

namespace dw {
namespace {

/* Runs of non-zero entries before the last index L; runs of one entry do not count. */
template <typename Visit>
void ScanRuns(const Buffer<uint16_t> &p, uint16_t last, Visit visit) {
    const uint32_t L = std::min<uint32_t>(last, uint32_t(p.Size()));
    uint32_t i = 0;
    for (;;) {
        while (i < L && p[i] == 0) ++i;
        if (i >= L) return;
        const uint32_t start = i;
        while (i < L && p[i] != 0) ++i;
        if (i - start > 1 && !visit(CellRun{uint16_t(start), uint16_t(i)})) return;
    }
}

/* A run of at most this many entries is too short to be analysed as a region of its own. */
constexpr uint32_t kShortestAnalysed = 4;
/* A leaf is analysed when it is this long on one side at least. */
constexpr uint32_t kLongestAnalysed = 10;

bool Short(CellRun r) { return uint32_t(r.end - r.start) < kShortestAnalysed; }
bool Long(CellRun r) { return uint32_t(r.end - r.start) >= kLongestAnalysed; }

/* The runs in order; a short run and its neighbour across a band's gap are one run, so the
 * symbol the band cut is analysed whole, outline and all. */
void FindRunsOf(const Buffer<uint16_t> &p, uint16_t last, CellRun *table, uint16_t &count) {
    count = 0;
    bool lastKept = false; /* whether table[count - 1] is the run seen last */
    ScanRuns(p, last, [&](CellRun r) {
        CellRun *previous = lastKept ? &table[count - 1] : nullptr;
        if (previous != nullptr && uint32_t(r.start - previous->end) <= kBandGap && (Short(*previous) || Short(r)))
            previous->end = r.end;
        else if ((lastKept = count < kTableSize)) /* further runs are ignored */
            table[count++] = r;
        return true;
    });
}

bool HasRun(const Buffer<uint16_t> &p, uint16_t last) {
    bool found = false;
    ScanRuns(p, last, [&](CellRun) { return !(found = true); });
    return found;
}

} // namespace

void Framer::ClearProjection() {
    std::memset(proj_.columns.Data(), 0, proj_.columns.Size() * sizeof(uint16_t));
    std::memset(proj_.rows.Data(), 0, proj_.rows.Size() * sizeof(uint16_t));
    proj_.lastColumn = proj_.lastRow = 0;
    for (CellRun &r : proj_.columnRuns) r = CellRun{};
    for (CellRun &r : proj_.rowRuns) r = CellRun{};
    proj_.columnRunCount = proj_.rowRunCount = 0;
}

void Framer::Project(Region r) {
    std::memset(proj_.columns.Data(), 0, proj_.columns.Size() * sizeof(uint16_t));
    std::memset(proj_.rows.Data(), 0, proj_.rows.Size() * sizeof(uint16_t));
    proj_.lastColumn = proj_.lastRow = 0;
    const uint32_t x1 = r.x1 == 0 ? map_.Across() : r.x1, y1 = r.y1 == 0 ? map_.Down() : r.y1;
    const uint32_t columns = uint32_t(proj_.columns.Size()), rows = uint32_t(proj_.rows.Size());
    for (uint32_t row = r.y0; row < y1; ++row)
        for (uint32_t col = r.x0; col < x1; ++col)
            if (map_.Textured(col, row) != 0) {
                if (row < rows) ++proj_.rows[row];
                if (col < columns) ++proj_.columns[col];
            }
    proj_.lastRow = uint16_t(y1 - 1);
    proj_.lastColumn = uint16_t(x1 - 1);
}

void Framer::FindRuns() {
    FindRunsOf(proj_.columns, proj_.lastColumn, proj_.columnRuns, proj_.columnRunCount);
    proj_.rowRunCount = 0;
    if (proj_.columnRunCount > 0) FindRunsOf(proj_.rows, proj_.lastRow, proj_.rowRuns, proj_.rowRunCount);
}

bool MapCanHoldLeaf(int32_t cellsX, int32_t cellsY) {
    const uint32_t shorter = uint32_t(std::min(cellsX, cellsY)), longer = uint32_t(std::max(cellsX, cellsY));
    return shorter >= kShortestAnalysed && longer >= kLongestAnalysed;
}

bool Framer::HasContent() const {
    return HasRun(proj_.columns, proj_.lastColumn) && HasRun(proj_.rows, proj_.lastRow);
}

void Framer::Search() {
    for (int i = 0; i < kTableSize; ++i) current_[i] = next_[i] = Region{};
    currentCount_ = 1; /* the all-zero region is the whole map */
    nextCount_ = 0;
    for (;;) {
        for (uint16_t i = 0; i < currentCount_; ++i) {
            const Region r = current_[i];
            if (r.leaf == 0) {
                Project(r);
                FindRuns();
                if (proj_.columnRunCount > 0 && proj_.rowRunCount > 0) {
                    fit_.count = 0;
                    if (AnalyseSubRegions() == 1 && fit_.count == 4 && candidateCount_ < DW_MAX_FRAMES)
                        RecordCandidate();
                }
            }
            ClearProjection();
        }
        ClearProjection();
        bool more = false;
        for (uint16_t i = 0; i < nextCount_; ++i) {
            current_[i] = next_[i];
            more = more || next_[i].leaf == 0;
            next_[i] = Region{};
        }
        currentCount_ = nextCount_;
        nextCount_ = 0;
        if (!more) return;
    }
}

int Framer::AnalyseSubRegions() {
    int result = 0;
    /* projecting a sub-region changes the profiles, not the run tables walked here */
    for (uint16_t a = 0; a < proj_.columnRunCount; ++a)
        for (uint16_t b = 0; b < proj_.rowRunCount; ++b) {
            const CellRun cr = proj_.columnRuns[a], rr = proj_.rowRuns[b];
            if (Short(cr) || Short(rr)) continue;
            const Region sub{cr.start, cr.end, rr.start, rr.end, 0};
            Project(sub);
            if (!HasContent()) continue;
            Region listed = sub;
            listed.leaf = proj_.columnRunCount == 1 && proj_.rowRunCount == 1 ? 1 : 0;
            /* a full list takes no more; a leaf is still analysed, as it is never searched again */
            if (nextCount_ < kTableSize) next_[nextCount_++] = listed;
            if (listed.leaf == 1 && (Long(rr) || Long(cr))) result = AnalyseLeaf(listed) ? 1 : 0;
        }
    return result;
}

bool Framer::AnalyseLeaf(const Region &leaf) {
    leafAnalysed_ = true;
    ThresholdAgain();
    if (FitLeaf(leaf)) return true;
    /* a strip a band cut off the symbol, too thin to be textured after the smoothing: the
     * symbol is fitted again whole, on the image as it was before the clean-up */
    Region whole = leaf;
    if (!ReachAcrossBand(whole)) return false;
    Convert(workThreshold_);
    return FitLeaf(whole);
}

bool Framer::FitLeaf(const Region &leaf) {
    map_.SaveTextured();
    BridgeBands(leaf);
    BlobIsolator(map_, work_).Isolate(leaf);
    BlobCleaner(work_, map_).Clean(leaf);
    edges_.Build(work_, leaf, EdgeWindow{}, 1);
    bool found = FitFrame(edges_, maxDimension_, fit_);
    if (!found) {
        /* retry with each profile kept to one side of the extreme ink points */
        const EdgeWindow window = ComputeEdgeWindow(work_, leaf);
        edges_.ClearSplitFlags();
        edges_.Build(work_, leaf, window, 2);
        found = FitFrame(edges_, maxDimension_, fit_);
        if (!found) {
            edges_.Build(work_, leaf, window, 2);
            found = FitFrame(edges_, maxDimension_, fit_);
        }
    }
    map_.RestoreTextured();
    return found;
}

} // namespace dw
