#pragma once
/* Where the symbols of a page lie: the frame locator's candidates grouped where they overlap
 * (one symbol gives several), and the area around a group cut out with a margin, so that a
 * sheet of several symbols is read one symbol at a time. */
#include "dotweave/framing.h"
#include "imaging/page_image.h"

#include <cstdint>
#include <vector>

namespace dw {

struct PageBox {
    int64_t left, top, right, bottom; /* right and bottom exclusive */
    int64_t Area() const;
};

/* One symbol's candidates: the box around its first candidate, and that candidate. */
struct SymbolGroup {
    PageBox box;
    FrameCorners first;
};

/* The groups of the page's candidates, in the frame locator's order; none when it finds none. */
std::vector<SymbolGroup> GroupCandidates(const PageImage &page);

/* The box with a margin of an eighth of its longer side (32 pixels at least, as the reader's
 * own turned reads take, so that the frame keeps white around it), within the page; a 1-bit
 * page's left edge on a whole byte. */
PageBox WithMargin(const PageImage &page, const PageBox &box);

/* The area of the page as a page of its own. */
PageImage CutOut(const PageImage &page, const PageBox &area);

} // namespace dw
