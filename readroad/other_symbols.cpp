/* Candidates overlap when their intersection covers half of the smaller one; the margin
 * around a cut-out is an eighth of the candidate's longer side, as the reader's own turned
 * reads take, so that the frame keeps white around it. */
#include "readroad/other_symbols.h"

#include "dotweave/framing.h"
#include "readroad/payload_buffer.h"

#include <algorithm>

namespace dw {
namespace {

struct Box {
    int64_t left, top, right, bottom; /* right and bottom exclusive */
    int64_t Area() const { return std::max<int64_t>(0, right - left) * std::max<int64_t>(0, bottom - top); }
};

Box BoxOf(const FrameCorners &c) {
    const int64_t xs[4] = {c.x0, c.x1, c.x2, c.x3}, ys[4] = {c.y0, c.y1, c.y2, c.y3};
    return {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4) + 1,
            *std::max_element(ys, ys + 4) + 1};
}

bool Overlap(const Box &a, const Box &b) {
    const Box both{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                   std::min(a.bottom, b.bottom)};
    return 2 * both.Area() >= std::min(a.Area(), b.Area());
}

/* The box with its margin, within the page; a 1-bit page's left edge on a whole byte. */
PageImage CutOut(const PageImage &page, Box box) {
    const int64_t margin = std::max<int64_t>(32, std::max(box.right - box.left, box.bottom - box.top) / 8);
    box = {std::max<int64_t>(0, box.left - margin), std::max<int64_t>(0, box.top - margin),
           std::min<int64_t>(page.width, box.right + margin), std::min<int64_t>(page.height, box.bottom + margin)};
    if (page.bitsPerPixel == 1) box.left &= ~int64_t{7};
    const int32_t width = int32_t(box.right - box.left), height = int32_t(box.bottom - box.top);
    PageImage cut = BlankPage(width, height, page.bitsPerPixel);
    cut.dpiX = page.dpiX;
    cut.dpiY = page.dpiY;
    const size_t offset = page.bitsPerPixel == 1 ? size_t(box.left / 8) : size_t(box.left);
    const size_t bytes = std::min(size_t(cut.bytesPerLine), size_t(page.bytesPerLine) - offset);
    for (int32_t y = 0; y < height; ++y)
        std::copy_n(page.pixels.data() + size_t(box.top + y) * size_t(page.bytesPerLine) + offset, bytes,
                    cut.pixels.data() + size_t(y) * size_t(cut.bytesPerLine));
    if (page.bitsPerPixel == 1 && width % 8) /* fill bits white, as a page's are */
        for (int32_t y = 0; y < height; ++y)
            cut.pixels[size_t(y) * size_t(cut.bytesPerLine) + size_t(cut.bytesPerLine) - 1] |= uint8_t(0xFFu >>
                                                                                                       (width % 8));
    return cut;
}

} // namespace

std::vector<std::vector<uint8_t>> ReadEverySymbol(const PageImage &page, const ReadOptions &options) {
    FrameCorners candidates[DW_MAX_FRAMES];
    int16_t count = 0;
    if (AutoFrame(page.pixels.data(), page.width, page.height, page.bytesPerLine, page.bitsPerPixel, candidates,
                  &count) != DW_OK)
        return {};
    std::vector<Box> groups;
    for (int16_t i = 0; i < std::min<int16_t>(count, DW_MAX_FRAMES); ++i) {
        const Box box = BoxOf(candidates[i]);
        if (box.Area() > 0 &&
            std::none_of(groups.begin(), groups.end(), [&](const Box &g) { return Overlap(g, box); }))
            groups.push_back(box);
    }
    std::vector<std::vector<uint8_t>> decoded;
    if (groups.size() < 2) return decoded;
    for (const Box &box : groups) {
        const PageImage cut = CutOut(page, box);
        const std::span<uint8_t> buffer = PayloadBuffer();
        ReadParams request = RequestWithOptions(cut, buffer.data(), uint32_t(buffer.size()), options);
        if (ReadDotweave(&request) != DW_OK) continue;
        decoded.push_back(KeptPayload(buffer, request.outputLength));
    }
    return decoded;
}

} // namespace dw
