/* Sampler set-up: the frame checked against the image, and the cell geometry precomputed in
 * 1/10000 pixel so that sampling a cell is table look-ups and clamps. */
#include "reader/sampler.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace dw {

void Sampler::SetSkew() {
    /* Minus the rise of the top edge over i pixels, at the offsets the unit uses. */
    const int64_t dx = int64_t{frame_.tr.x} - frame_.tl.x, dy = int64_t{frame_.tr.y} - frame_.tl.y;
    for (int k = 0; k < 9; ++k) {
        g_.skewX[k] = -((g_.xoff[k] * dy) / dx);
        g_.skewY[k] = -((g_.yoff[k] * dy) / dx);
    }
    SetUnitOffsets();
}

void Sampler::SetUnitOffsets() {
    UnitOffsets &c = cells_;
    c.minX = c.minY = INT64_MAX, c.maxX = c.maxY = INT64_MIN;
    for (int k = 0; k < 8; ++k)
        for (int j = 0; j < 8; ++j) {
            const int64_t dx = g_.xoff[j] + g_.skewY[k], dy = g_.yoff[k] - g_.skewX[j];
            c.dx[k * 8 + j] = dx, c.dy[k * 8 + j] = dy;
            c.minX = std::min(c.minX, dx), c.maxX = std::max(c.maxX, dx);
            c.minY = std::min(c.minY, dy), c.maxY = std::max(c.maxY, dy);
        }
}

void Sampler::SetColumnDrops(int64_t step) {
    for (int i = 0; i < chars_; ++i) g_.colY[i] = ToPixels(i * step, step <= 0);
    for (int i = 0; i + 1 < chars_; ++i) g_.dcol[i] = g_.colY[i + 1] - g_.colY[i];
    g_.dcol[chars_ - 1] = 0;
}

void Sampler::SetLevelFrame() {
    projective_ = false;
    g_.reachY = g_.height;
    if (!in_.perspective || !DepartsFromParallelogram(frame_)) return;
    int64_t w, h;
    LevelSize(frame_, &w, &h);
    if (!FitProjectiveMap(frame_, w, h, g_.width, g_.height, &map_)) return;
    /* as far below the rectangle as the image reaches below the frame */
    const int64_t below = g_.height - std::max(frame_.bl.y, frame_.br.y);
    const ReadPoint tl = frame_.tl;
    const int32_t right = int32_t(tl.x + w), bottom = int32_t(tl.y + h);
    frame_.tr = {right, tl.y}, frame_.bl = {tl.x, bottom}, frame_.br = {right, bottom};
    g_.reachY = bottom + kLevelScale * std::max<int64_t>(below, 0);
    projective_ = true;
}

/* The final read keeps N x L within its buffers; a trial reads three bands at most. */
int32_t Sampler::LineCap() const { return int32_t(in_.capacity / uint32_t(chars_) / 24 * 24); }

int32_t Sampler::SetUp(int32_t chars, int32_t lines) {
    if (chars < 4 || chars > kMaxChars || lines < 1) return DW_ERR_BAD_REQUEST;
    chars_ = chars;
    if (in_.fixedLines > 0) lines = in_.fixedLines;
    lines_ = in_.trial ? lines : std::min(lines, LineCap());
    if (lines_ < 24) return DW_ERR_BAD_REQUEST;

    frame_ = in_.frame;
    if (in_.virtualEnlargement) {
        for (ReadPoint *p : {&frame_.tl, &frame_.tr, &frame_.bl, &frame_.br})
            p->x = int32_t(int64_t{p->x} * 3 / 2), p->y = int32_t(int64_t{p->y} * 3 / 2);
    }
    std::memset(in_.data, 0, in_.capacity);
    std::memset(in_.status, 0xAA, in_.capacity);

    const PageView &page = *in_.page;
    int64_t w = int64_t{8 / int32_t(page.bitsPerPixel)} * page.bytesPerLine, h = page.height;
    if (in_.virtualEnlargement) w = w * 3 / 2, h = h * 3 / 2;
    g_.width = w, g_.height = h;
    const ReadFrame &f = frame_;
    if (w < 1 || h < 1 || f.tl.x < 0 || f.tl.x >= f.tr.x || f.tr.x > w || f.tl.y < 0 || f.tl.y > h || f.tr.y < 0 ||
        f.tr.y > h)
        return DW_ERR_BAD_REQUEST;
    SetLevelFrame();
    if (in_.virtualEnlargement) {
        /* the pixel a 3/2 enlargement by repetition puts at v */
        auto repeated = [](int64_t v) { return v / 3 * 2 + (v % 3 > 0); };
        columnOf_.resize(size_t(w));
        rowOf_.resize(size_t(h));
        for (int64_t x = 0; x < w; ++x) columnOf_[size_t(x)] = int32_t(repeated(x));
        for (int64_t y = 0; y < h; ++y) rowOf_[size_t(y)] = (*in_.rows)[size_t(repeated(y))];
    }

    if (projective_ && in_.fixedLines == 0 && in_.frameLines100 == 0) return ProbeLines();
    return SetLines();
}

int32_t Sampler::SetLines() {
    const ReadFrame &f = frame_;
    const int64_t width = int64_t{f.tr.x} - f.tl.x, rise = int64_t{f.tr.y} - f.tl.y;
    const int64_t height = int64_t{f.bl.y} - f.tl.y;
    g_.pitch = width * 10000 / chars_;
    for (int k = 0; k < 9; ++k) g_.xoff[k] = (5000 + k * (g_.pitch >> 3)) / 10000;
    g_.unit = g_.xoff[8];
    /* A character narrower than a pixel cannot be sampled (and U divides below). */
    if (g_.unit < 1) return DW_ERR_BAD_REQUEST;
    g_.rowPitch = in_.frameLines100 > 0 ? height * 3000000 / (in_.frameLines100 * 4)
                                        : height * 30000 / (int64_t{lines_} * 4);
    for (int k = 0; k < 9; ++k) g_.yoff[k] = (5000 + k * g_.rowPitch) / 10000;
    g_.group = g_.yoff[4];
    SetSkew();
    SetColumnDrops(rise * 10000 / chars_);
    g_.lineShift = in_.frameLines100 > 0 ? height * rise * 1000000 / (width * in_.frameLines100)
                                         : height * rise * 10000 / (width * lines_);

    t_ = Tracking{};
    travel_ = Travel{};
    firstFix_ = lastFix_ = LineFix{};
    t_.xStart = t_.xCur = t_.xLast = t_.xRef = f.tl.x;
    t_.yCur = f.tl.y;
    /* above the image when the frame lies within a line group of its top, as a writer's
     * bare bitmap has it: the samples are clamped, so the first band still expects its
     * units at TL.y */
    t_.yStart = f.tl.y - g_.group;
    return 1;
}

} // namespace dw