#pragma once
/* The state of one AutoFrame call: the working image, the cell map, the region search
 * tables, the edge profiles and the candidates found so far. */
#include "dotweave/framing.h"
#include "framing/buffer.h"
#include "framing/cell_map.h"
#include "framing/edge_profiles.h"
#include "framing/full_page.h"
#include "framing/line_fit.h"
#include "framing/region.h"
#include "framing/threshold.h"
#include "framing/working_image.h"

#include <cstdint>

namespace dw {

constexpr int kTableSize = 24; /* runs per table, regions per list */
/* A white band across a symbol (a scanner's dropout) empties up to this many map rows or
 * columns of it, leaving a strip on one side that can be too short to analyse. */
constexpr uint32_t kBandGap = 2;

struct CellRun {
    uint16_t start = 0, end = 0; /* end exclusive */
};

/* Column and row projections of a region and the runs of non-empty entries in them. */
struct Projection {
    Buffer<uint16_t> columns, rows;
    uint16_t lastColumn = 0, lastRow = 0;
    CellRun columnRuns[kTableSize], rowRuns[kTableSize];
    uint16_t columnRunCount = 0, rowRunCount = 0;
};

/* The top-left corner moved to the mean first-ink offset over 24 rows (x), then 24 columns
 * (y), of a window reaching 12 pixels before it; ink at offset 0 counts like none. */
Point RefinedTopLeft(const WorkingImage &work, Point tl);
Point RefinedTopLeft(const FullPage &page, Point tl);

/* By how much a page is reduced before the search: large pages are searched on a copy
 * reduced 2 or 4 times, whose frames are then refined on the page itself; 1 for a page
 * that is searched as it is. */
int ReductionFor(uint16_t width, uint16_t height);
/* Whether a page where the search finds nothing is searched again enlarged twice: small
 * pages only, such as an image of the symbol alone, and only when no textured area was
 * large enough to analyse, as none is when the symbol spans too few map cells. */
bool EnlargedWhenNothingFound(uint16_t width, uint16_t height);

/* Whether a map of cellsX x cellsY cells has room for a region the search analyses: a
 * run of textured cells covers at most the cells of its row or column. */
bool MapCanHoldLeaf(int32_t cellsX, int32_t cellsY);

class Framer {
public:
    explicit Framer(MemoryBudget budget = MemoryBudget{}) : budget_(budget), initialBudget_(budget.left) {}
    Framer(const Framer &) = delete;
    Framer &operator=(const Framer &) = delete;

    int32_t Run(const uint8_t *image, uint16_t width, uint16_t height, uint16_t bytesPerLine, uint16_t pixelType,
                FrameCorners *candidates, int16_t *count);
    /* Bytes of work areas obtained by the last call, all held at once at its peak. */
    size_t Obtained() const { return initialBudget_ - budget_.left; }
    /* The reduction the next calls search at first (0: the page's own, ReductionFor). */
    void FirstReduction(int reduction) { firstReduction_ = reduction; }
    /* The reduction and enlargement of the search that gave the last call's result. */
    int Reduction() const { return reduction_; }
    int Enlargement() const { return enlargement_; }

private:
    /* One search of the page reduced by `reduction` and enlarged by `enlargement` (one of
     * them 1); the result as Run gives it. */
    int32_t SearchAt(int reduction, int enlargement);
    /* Fills the working image from the page at the search's scale. */
    void Convert(uint8_t threshold);
    bool SetUp();
    void Search();
    void Project(Region r);
    void FindRuns();
    bool HasContent() const;
    /* Splits the projected region by its runs; 1 when its leaf gave four corners. */
    int AnalyseSubRegions();
    bool AnalyseLeaf(const Region &leaf);
    /* Isolates, cleans and fits one leaf; the textured layer is left as it was. */
    bool FitLeaf(const Region &leaf);
    /* Marks textured the map lines a band emptied inside the leaf, between textured cells,
     * and the untextured strips at its sides that the classification found textured. */
    void BridgeBands(const Region &leaf);
    /* Widens the leaf over a strip beyond a band's gap at any of its sides: a line of cells
     * the classification found textured across most of the leaf, before the smoothing wore
     * it away. False when no side has one. */
    bool ReachAcrossBand(Region &leaf);
    void ClearProjection();
    void RecordCandidate();
    /* The reduced fit's corners, fitted again on the page (the top left as fitted, before
     * its refinement); false when the page shows no frame there. */
    bool RefineOnPage(Point corners[4]);
    /* The blobs after a grey candidate are looked at on the page thresholded at its level;
     * the conversion waits until the next blob is analysed, and is skipped without one. */
    void ThresholdAgain();
    /* Whether a reduced search left textured cells that no candidate covers: a symbol the
     * copy's smoothing merged with another or wore away. */
    bool TextureUnexplained() const;

    MemoryBudget budget_;
    size_t initialBudget_;
    const uint8_t *image_ = nullptr;
    uint16_t bytesPerLine_ = 0, pixelType_ = 0;
    FullPage page_;
    int32_t pageMaxDimension_ = 0;
    int reduction_ = 1, enlargement_ = 1, firstReduction_ = 0;
    bool workObtained_ = false;
    /* after a reduced search: a frame the page did not show, or texture no frame explains */
    bool pageSearchNeeded_ = false;
    bool leafAnalysed_ = false; /* the search analysed a textured area for a frame */
    int pendingThreshold_ = -1;
    uint8_t workThreshold_ = 128; /* the level the working image was made at */
    EdgeProfiles fine_;           /* the profiles on the page, for a reduced search */
    FrameCorners *out_ = nullptr;

    WorkingImage work_;
    CellMap map_;
    Projection proj_;
    EdgeProfiles edges_;
    int32_t maxDimension_ = 0, profileCount_ = 0;

    Region current_[kTableSize], next_[kTableSize];
    uint16_t currentCount_ = 0, nextCount_ = 0;
    FrameFit fit_;
    int32_t candidateCount_ = 0;
};

} // namespace dw
