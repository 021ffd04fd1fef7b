/* Recording a candidate: refine the top-left corner on the image, move the corners inside
 * by the margin, and measure the threshold or fill inside the frame. */
#include "framing/framer.h"

namespace dw {
namespace {

constexpr int kRefineHalf = 12;
constexpr int kRefineSize = 24;

template <class Image>
Point MeanFirstInk(const Image &work, Point tl) {
    auto origin = [](int32_t v) { return v > kRefineHalf ? v - kRefineHalf : v; };
    int64_t left = origin(tl.x), top = origin(tl.y), sum = 0, n = 0;
    for (int64_t row = top; row < top + kRefineSize; ++row)
        for (int64_t j = 0; j < kRefineSize; ++j)
            if (work.Ink(left + j, row)) {
                sum += j;
                n += j != 0;
                break;
            }
    if (n != 0) tl.x = int32_t(left + sum / n);

    left = origin(tl.x);
    top = origin(tl.y);
    sum = n = 0;
    for (int64_t col = left; col < left + kRefineSize; ++col)
        for (int64_t j = 0; j < kRefineSize; ++j)
            if (work.Ink(col, top + j)) {
                sum += j;
                n += j != 0;
                break;
            }
    if (n != 0) tl.y = int32_t(top + sum / n);
    return tl;
}

} // namespace

Point RefinedTopLeft(const WorkingImage &work, Point tl) { return MeanFirstInk(work, tl); }
Point RefinedTopLeft(const FullPage &page, Point tl) { return MeanFirstInk(page, tl); }

namespace {

/* The fitted top-left corner lies on the first ink inside the outline. A window that cannot
 * open before it, for a corner within 12 pixels of the image's top or left edge, meets only
 * the ink after the outline (the symbol's cells) and would move the corner inside the frame:
 * that coordinate keeps the fit's value. */
template <class Image>
Point TopLeftOf(const Image &image, Point fit) {
    Point p = RefinedTopLeft(image, fit);
    if (fit.x <= kRefineHalf) p.x = fit.x;
    if (fit.y <= kRefineHalf) p.y = fit.y;
    return p;
}

} // namespace

void Framer::RecordCandidate() {
    Point corners[4] = {fit_.corners[0], fit_.corners[1], fit_.corners[2], fit_.corners[3]};
    if (reduction_ > 1 && !RefineOnPage(corners)) {
        pageSearchNeeded_ = true;
        return;
    }
    corners[0] = reduction_ > 1 ? TopLeftOf(page_, corners[0]) : TopLeftOf(work_, corners[0]);
    for (Point &p : corners) p = Point{p.x / enlargement_, p.y / enlargement_};
    Point tl = corners[0], tr = corners[1], br = corners[2], bl = corners[3];
    const int32_t margin = (2 * kClassifierShift) / 3;
    tl.x += margin;
    tl.y += margin;
    tr.y += margin; /* the top-right x keeps no margin */
    br.x -= 2;
    br.y -= margin;
    bl.x += margin;
    bl.y -= margin;
    FrameCorners &c = out_[candidateCount_];
    c.x0 = tl.x, c.y0 = tl.y, c.x1 = tr.x, c.y1 = tr.y;
    c.x2 = br.x, c.y2 = br.y, c.x3 = bl.x, c.y3 = bl.y;
    const Quad quad{tl, tr, br, bl};
    const SourceImage src{image_, uint16_t(page_.Width()), page_.height, bytesPerLine_};
    if (pixelType_ == 8) {
        c.threshold = uint8_t(GreyThreshold(quad, src) & 0xFF); /* 256, nothing sampled, gives 0 */
        pendingThreshold_ = c.threshold;
    } else {
        c.threshold = uint8_t(FillPercentage(quad, src));
    }
    ++candidateCount_;
}

} // namespace dw
