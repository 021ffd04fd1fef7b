/*
 * Renders a made symbol's bitmap as a scanned page with a known frame, and answers for the locator
 * from prepared lists. RenderPage goes back from each page pixel to the bitmap, then carries the
 * frame's corners forward through the same rotation, so that frame and pixels agree to within
 * rounding. Tests turn that frame into a candidate for FakeLocator, and for an enlarged copy into
 * a second one. The locator's state is static and outlives a test, so it has to be set before a
 * read.
 */
#include "reader/test_page.h"

#include "reader/normalise.h"

#include <algorithm>
#include <cmath>

namespace dw::test {

std::vector<FrameCorners> FakeLocator::candidates;
std::vector<std::vector<FrameCorners>> FakeLocator::rounds;
int32_t FakeLocator::result = 1;
int FakeLocator::calls = 0;

// The number of earlier calls picks the round; calls past the last round get `candidates`. A
// failing call is counted too, but leaves the output and its count untouched.
int32_t FakeLocator::Locate(const uint8_t *, int32_t, int32_t, int32_t, int32_t, FrameCorners *out, int16_t *count) {
    const std::vector<FrameCorners> &list = size_t(calls) < rounds.size() ? rounds[size_t(calls)] : candidates;
    ++calls;
    if (result != 1) return result;
    const size_t n = std::min<size_t>(list.size(), DW_MAX_FRAMES);
    std::copy(list.begin(), list.begin() + long(n), out);
    *count = int16_t(n);
    return 1;
}

namespace {

// Undo uses the transposed matrix and so inverts Apply. With y running downwards, a positive angle
// turns the symbol anticlockwise.
struct Rotation {
    double cx, cy, c, s;
    void Apply(double x, double y, double *ox, double *oy) const {
        *ox = cx + (x - cx) * c + (y - cy) * s;
        *oy = cy - (x - cx) * s + (y - cy) * c;
    }
    void Undo(double x, double y, double *ox, double *oy) const {
        *ox = cx + (x - cx) * c - (y - cy) * s;
        *oy = cy + (x - cx) * s + (y - cy) * c;
    }
};

} // namespace

Page RenderPage(const MonoBitmap &b, int dX, int dY, const PageSpec &spec) {
    const double k = spec.scale;
    Page page;
    page.width = uint32_t(std::ceil(b.width * k)) + 2 * uint32_t(spec.margin);
    page.height = uint32_t(std::ceil(b.height * k)) + 2 * uint32_t(spec.margin);
    const double a = spec.rotationDegrees * M_PI / 180;
    const Rotation rot{page.width / 2.0, page.height / 2.0, std::cos(a), std::sin(a)};
    /* Enough sub-samples that every printer dot under a scan pixel is seen. */
    const int sub = std::max(2, int(std::ceil(2 / k)));
    std::vector<uint8_t> grey(size_t{page.width} * page.height);
    for (uint32_t j = 0; j < page.height; ++j) {
        for (uint32_t i = 0; i < page.width; ++i) {
            int white = 0;
            for (int sy = 0; sy < sub; ++sy) {
                for (int sx = 0; sx < sub; ++sx) {
                    double x, y;
                    rot.Undo(i + (sx + 0.5) / sub, j + (sy + 0.5) / sub, &x, &y);
                    const long u = long(std::floor((x - spec.margin) / k)),
                               v = long(std::floor((y - spec.margin) / k));
                    const bool inside = u >= 0 && v >= 0 && u < b.width && v < b.height;
                    // A set bit is white, the leftmost dot in the top bit; everything outside the
                    // bitmap counts as paper.
                    white += !inside ||
                             ((b.bits[size_t(v) * size_t(b.bytesPerLine) + size_t(u / 8)] >> (7 - u % 8)) & 1);
                }
            }
            int value = spec.ink + (spec.paper - spec.ink) * white / (sub * sub);
            if (spec.negative) value = 255 - value;
            grey[size_t{j} * page.width + i] = uint8_t(value);
        }
    }
    if (spec.oneBit) {
        page.bitsPerPixel = 1;
        page.bytesPerLine = (page.width + 7) / 8;
        page.pixels.assign(size_t{page.bytesPerLine} * page.height, 0);
        // Strictly greater, after any inversion: a grey of 128 stays 0 and 129 sets its bit.
        for (uint32_t j = 0; j < page.height; ++j)
            for (uint32_t i = 0; i < page.width; ++i)
                if (grey[size_t{j} * page.width + i] > 128)
                    page.pixels[size_t{j} * page.bytesPerLine + i / 8] |= uint8_t(0x80 >> (i % 8));
    } else {
        page.bytesPerLine = page.width;
        page.pixels = std::move(grey);
    }

    /* Sample points at the cell centres: a half cell in, less half a pixel. */
    const double ox = spec.margin + 16 * k + dX * k / 2 - 0.5, oy = spec.margin + 16 * k + dY * k / 2 - 0.5;
    // The 32 dots are the 16-dot border on both sides. The right and bottom corners lie half a
    // cell beyond the symbol's edge, so the frame spans whole cells and its width divided by the
    // characters gives their pitch.
    const double w = (b.width - 32) * k, h = (b.height - 32) * k;
    ReadPoint *corners[4] = {&page.frame.tl, &page.frame.tr, &page.frame.bl, &page.frame.br};
    const double px[4] = {ox, ox + w, ox, ox + w}, py[4] = {oy, oy, oy + h, oy + h};
    for (int c = 0; c < 4; ++c) {
        double x, y;
        rot.Apply(px[c], py[c], &x, &y);
        corners[c]->x = int32_t(std::lround(x));
        corners[c]->y = int32_t(std::lround(y));
    }
    page.frame.threshold = 128;
    return page;
}

ReadFrame EnlargedFrame(const ReadFrame &f, int code, uint32_t width, uint32_t height) {
    ReadFrame e = f;
    ReadPoint *corners[4] = {&e.tl, &e.tr, &e.bl, &e.br};
    if (code == kMonoThreeHalves) {
        // No crop to allow for here; the division truncates, so 101 becomes 151.
        for (ReadPoint *p : corners) p->x = p->x * 3 / 2, p->y = p->y * 3 / 2;
        return e;
    }
    /* The 9-tap filter answers about four input pixels late. */
    const CropRegion crop = CropAround(f, width, height);
    const double ratio = code == kGreyThreeHalves ? 1.5 : 1.25;
    for (ReadPoint *p : corners) {
        // At 1.5, x = 100 with crop.left = 20 becomes (100 - 20 + 4) * 1.5 = 126.
        p->x = int32_t(std::lround((p->x - crop.left + 4) * ratio));
        p->y = int32_t(std::lround((p->y - crop.top + 4) * ratio));
    }
    return e;
}

// A candidate's corners run round the frame, so the bottom right comes before the bottom left,
// unlike in ReadFrame.
FrameCorners ToCandidate(const ReadFrame &f) {
    FrameCorners c{};
    c.x0 = f.tl.x, c.y0 = f.tl.y, c.x1 = f.tr.x, c.y1 = f.tr.y;
    c.x2 = f.br.x, c.y2 = f.br.y, c.x3 = f.bl.x, c.y3 = f.bl.y;
    c.threshold = f.threshold;
    return c;
}

} // namespace dw::test
