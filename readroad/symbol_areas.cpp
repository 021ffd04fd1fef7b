/* Candidates overlap when their intersection covers half of the smaller one. */
#include "readroad/symbol_areas.h"

#include <algorithm>

namespace dw {
namespace {

// The upright box around the four corners, in whatever order they come. The + 1 makes right and
// bottom exclusive: corners from x 10 to x 19 give 10 and 20, a width of 10.
PageBox BoxOf(const FrameCorners &c) {
    const int64_t xs[4] = {c.x0, c.x1, c.x2, c.x3}, ys[4] = {c.y0, c.y1, c.y2, c.y3};
    return {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4) + 1,
            *std::max_element(ys, ys + 4) + 1};
}

// Boxes that lie apart give an intersection of area 0, which counts as no overlap only while both
// boxes have an area; GroupCandidates drops empty boxes first for that reason.
bool Overlap(const PageBox &a, const PageBox &b) {
    const PageBox both{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                       std::min(a.bottom, b.bottom)};
    return 2 * both.Area() >= std::min(a.Area(), b.Area());
}

} // namespace

// Each side is clamped on its own: two negative sides would otherwise multiply to a positive area.
int64_t PageBox::Area() const { return std::max<int64_t>(0, right - left) * std::max<int64_t>(0, bottom - top); }

std::vector<SymbolGroup> GroupCandidates(const PageImage &page) {
    FrameCorners candidates[DW_MAX_FRAMES];
    int16_t count = 0;
    std::vector<SymbolGroup> groups;
    if (AutoFrame(page.pixels.data(), page.width, page.height, page.bytesPerLine, page.bitsPerPixel, candidates,
                  &count) != DW_OK)
        return groups;
    for (int16_t i = 0; i < std::min<int16_t>(count, DW_MAX_FRAMES); ++i) {
        const PageBox box = BoxOf(candidates[i]);
        // A candidate is compared with the first box of each group, which never grows, so the
        // order of the candidates decides the groups.
        if (box.Area() > 0 && std::none_of(groups.begin(), groups.end(),
                                           [&](const SymbolGroup &g) { return Overlap(g.box, box); }))
            groups.push_back({box, candidates[i]});
    }
    return groups;
}

PageBox WithMargin(const PageImage &page, const PageBox &box) {
    // A box 400 long gets a margin of 50; one 200 long would get 25 and is raised to 32.
    const int64_t margin = std::max<int64_t>(32, std::max(box.right - box.left, box.bottom - box.top) / 8);
    PageBox out{std::max<int64_t>(0, box.left - margin), std::max<int64_t>(0, box.top - margin),
                std::min<int64_t>(page.width, box.right + margin), std::min<int64_t>(page.height, box.bottom + margin)};
    // CutOut copies whole bytes from left / 8, so a left edge of 37 moves out to 32.
    if (page.bitsPerPixel == 1) out.left &= ~int64_t{7};
    return out;
}

PageImage CutOut(const PageImage &page, const PageBox &area) {
    const int32_t width = int32_t(area.right - area.left), height = int32_t(area.bottom - area.top);
    PageImage cut = BlankPage(width, height, page.bitsPerPixel);
    cut.dpiX = page.dpiX;
    cut.dpiY = page.dpiY;
    const size_t offset = page.bitsPerPixel == 1 ? size_t(area.left / 8) : size_t(area.left);
    // The smaller of the two row lengths, so that a copy never runs past the end of the page's
    // row.
    const size_t bytes = std::min(size_t(cut.bytesPerLine), size_t(page.bytesPerLine) - offset);
    for (int32_t y = 0; y < height; ++y)
        std::copy_n(page.pixels.data() + size_t(area.top + y) * size_t(page.bytesPerLine) + offset, bytes,
                    cut.pixels.data() + size_t(y) * size_t(cut.bytesPerLine));
    // With a width of 13 the last byte has 5 used bits, and 0xFF >> 5 = 0x07 sets the other three.
    if (page.bitsPerPixel == 1 && width % 8) /* the bits past the width white, as a page's are */
        for (int32_t y = 0; y < height; ++y)
            cut.pixels[size_t(y + 1) * size_t(cut.bytesPerLine) - 1] |= uint8_t(0xFFu >> (width % 8));
    return cut;
}

} // namespace dw
