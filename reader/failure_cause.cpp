/* A failed read of a frame that was found says little by itself: a frame seen at a steep
 * angle, or cells blurred into grey, tell the user what to do about it. Neither decides
 * anything in a read; they only name the failure. */
#include "reader/failure_cause.h"

#include "dotweave/dotweave.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace dw {
namespace {

int64_t SquaredLength(const ReadPoint &p, const ReadPoint &q) {
    const int64_t dx = int64_t{q.x} - p.x, dy = int64_t{q.y} - p.y;
    return dx * dx + dy * dy;
}

/* How much shorter than its opposite side each side of a pair is, over both pairs: a frame
 * tilted about any axis foreshortens both pairs in part. */
double Foreshortening(const ReadFrame &f) {
    const double top = double(SquaredLength(f.tl, f.tr)), bottom = double(SquaredLength(f.bl, f.br));
    const double left = double(SquaredLength(f.tl, f.bl)), right = double(SquaredLength(f.tr, f.br));
    if (!(top > 0 && bottom > 0 && left > 0 && right > 0)) return 1;
    return std::sqrt(std::min(top, bottom) / std::max(top, bottom) * std::min(left, right) / std::max(left, right));
}

/* The middle grey of blurred cells: sharp photos of 3-pixel cells and mild or medium scans
 * show 140 to 230 thousandths, harsh scans 300, cells blurred over a cell's width 380. */
constexpr int32_t kBlurredShare = 330;

/* The dark and light ends: 5th and 95th percentiles; below 40 levels apart there are no cells. */
constexpr int32_t kFewestLevels = 40;

} // namespace

bool SteepView(const ReadFrame &f) { return Foreshortening(f) < 0.8; }

int32_t MiddleGreyShare(const PageView &page, const ReadFrame &f) {
    if (page.bitsPerPixel != 8 || !page.pixels) return -1;
    const int64_t x0 = std::max({0, std::min({f.tl.x, f.tr.x, f.bl.x, f.br.x})});
    const int64_t x1 = std::min<int64_t>(page.width, std::max({f.tl.x, f.tr.x, f.bl.x, f.br.x}));
    const int64_t y0 = std::max({0, std::min({f.tl.y, f.tr.y, f.bl.y, f.br.y})});
    const int64_t y1 = std::min<int64_t>(page.height, std::max({f.tl.y, f.tr.y, f.bl.y, f.br.y}));
    /* the middle half of the frame's box lies inside any frame a camera sees */
    const int64_t left = x0 + (x1 - x0) / 4, right = x1 - (x1 - x0) / 4;
    const int64_t top = y0 + (y1 - y0) / 4, bottom = y1 - (y1 - y0) / 4;
    if (right - left < 16 || bottom - top < 16) return -1;
    std::array<int64_t, 256> count{};
    for (int64_t y = top; y < bottom; y += 2) {
        const uint8_t *row = page.pixels + y * page.bytesPerLine;
        for (int64_t x = left; x < right; x += 2) ++count[row[x]];
    }
    int64_t total = 0;
    for (const int64_t c : count) total += c;
    const auto level = [&](int64_t share) {
        int64_t seen = 0;
        for (int v = 0; v < 256; ++v)
            if ((seen += count[v]) * 100 >= total * share) return v;
        return 255;
    };
    const int dark = level(5), light = level(95);
    if (light - dark < kFewestLevels) return -1;
    int64_t middle = 0;
    for (int v = dark + (light - dark) / 3 + 1; v < light - (light - dark) / 3; ++v) middle += count[v];
    return int32_t(middle * 1000 / total);
}

int32_t FramePitchTenths(const ReadFrame &f, int32_t chars) {
    if (chars <= 0) return 0;
    const double across =
        (std::sqrt(double(SquaredLength(f.tl, f.tr))) + std::sqrt(double(SquaredLength(f.bl, f.br)))) / 2;
    return int32_t(across * 10 / (8.0 * chars));
}

int32_t FailureCause(const PageView &page, const ReadFrame &frame, const PageLook &look, int32_t chars,
                     int32_t failure) {
    if (failure != DW_ERR_HEADER_CRC && failure != DW_ERR_DATA_CRC) return failure;
    if (SteepView(frame)) return DW_ERR_STEEP_VIEW;
    if (failure != DW_ERR_HEADER_CRC) return failure;
    /* blur spreads every cell over its neighbours: the look measures a longer pitch than the
     * width found gives; without a width the grey alone tells */
    const int64_t pitch = FramePitchTenths(frame, chars);
    const bool spread = pitch == 0 || 4 * int64_t{look.pitchTenths} >= 5 * pitch;
    if (spread && MiddleGreyShare(page, frame) >= kBlurredShare) return DW_ERR_BLURRED;
    return failure;
}

} // namespace dw
