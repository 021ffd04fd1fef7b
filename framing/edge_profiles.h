#pragma once
/* The first ink pixel seen from each side of the window around a blob. */
#include "framing/buffer.h"
#include "framing/full_page.h"
#include "framing/region.h"
#include "framing/working_image.h"

#include <cstdint>

namespace dw {

enum ProfileSide { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3 };

struct EdgeProfile {
    Buffer<uint16_t> values; /* maximum-dimension entries; 0 = no ink seen */
    int32_t start = 0;       /* first row (left, right) or column (top, bottom) */
    int32_t length = 0;
};

/* Extreme ink points of the window: 0/1 middle of the topmost ink row, 2/3 the
 * rightmost ink column, 4/5 the bottommost row, 6/7 the leftmost column. */
struct EdgeWindow {
    uint16_t w[8] = {};
};

/* The region's pixel box widened by two cells, kept inside the image. */
struct PixelWindow {
    int32_t left, top, right, bottom;
};
PixelWindow WindowOf(const Region &r, const WorkingImage &img);

class EdgeProfiles {
public:
    bool Obtain(size_t maxDimension, MemoryBudget &budget);
    void Release();

    /* mode 1 scans the whole window; any other mode one of the two splits at the
     * window's extreme points, chosen by the split flags. */
    void Build(const WorkingImage &img, const Region &r, const EdgeWindow &window, int mode);
    /* The four profiles of the page in bands around the quad's edges (corners clockwise
     * from the top left): from `outside` pixels beyond an edge to `inside` pixels within it,
     * over the rows and columns of the quad's box widened by `outside`. */
    void BuildAround(const FullPage &page, const Point quad[4], int32_t outside, int32_t inside);
    void ClearSplitFlags() { firstSplit_ = secondSplit_ = 0; }

    const EdgeProfile &operator[](int side) const { return p_[side]; }

    void ScanLeft(const WorkingImage &img, int32_t l, int32_t r, int32_t r0, int32_t r1);
    void ScanRight(const WorkingImage &img, int32_t l, int32_t r, int32_t r0, int32_t r1);
    void ScanTop(const WorkingImage &img, int32_t c0, int32_t c1, int32_t t, int32_t b);
    void ScanBottom(const WorkingImage &img, int32_t c0, int32_t c1, int32_t t, int32_t b);

private:
    /* Empties the array and sets start and length; returns the usable entry count. */
    int32_t Begin(EdgeProfile &p, int32_t start, int32_t end);

    EdgeProfile p_[4];
    uint8_t firstSplit_ = 0, secondSplit_ = 0;
};

EdgeWindow ComputeEdgeWindow(const WorkingImage &img, const Region &r);

} // namespace dw
