/*
 * Paints the course of a read over a colour copy of the page. PlaceFrameOnPage first works out how
 * the taken frame's coordinates map to the page and stores scale and offsets in the trace;
 * FramePoint uses them, so it has to run before WriteDebugImage. WriteDebugImage then paints in
 * layers: tinted data bytes, candidate frames, the taken frame on top, and a legend strip below if
 * there is room.
 */
#include "sheets/debug_image.h"

#include "imaging/image_limits.h"
#include "imaging/magick_calls.h"

#include <algorithm>
#include <cmath>

namespace dw::sheets {
namespace {

struct Rgb {
    uint8_t r, g, b;
};

/* Clean, re-read and kept, doubtful, erased, never read. */
constexpr Rgb kClean{40, 170, 60}, kRepaired{40, 110, 230}, kDoubtful{240, 160, 0}, kErased{220, 30, 30},
    kUnread{150, 150, 150}, kCandidate{230, 200, 0}, kTaken{0, 200, 255};

// Sorts the status codes into the legend's classes; a code not listed here shows as never read.
Rgb StatusColour(uint8_t code) {
    switch (code) {
    case 0:
    case 203: return kClean;
    case 194:
    case 200:
    case 201:
    case 202:
    case 242:
    case 250:
    case 254: return kRepaired;
    case 199:
    case 243: return kDoubtful;
    case 251:
    case 255: return kErased;
    default: return kUnread;
    }
}

// The picture as three bytes per pixel, rows without padding. The buffer must stay width * height
// * 3 bytes long, as Write passes it on with just those dimensions.
class Canvas {
public:
    Canvas(const PageImage &page)
        : width_(page.width), height_(page.height), rgb_(size_t(page.width) * size_t(page.height) * 3) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const uint8_t *row = page.pixels.data() + size_t(y) * size_t(page.bytesPerLine);
                // A 1-bit pixel becomes 0 or 255, a set bit being white; otherwise the page's byte
                // is taken as the grey value.
                const uint8_t v = page.bitsPerPixel == 1 ? ((row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0) : row[x];
                uint8_t *p = &rgb_[(size_t(y) * size_t(width_) + size_t(x)) * 3];
                p[0] = p[1] = p[2] = v;
            }
    }
    /* Mixes the colour over the pixel, half and half. */
    void Tint(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        uint8_t *p = &rgb_[(size_t(y) * size_t(width_) + size_t(x)) * 3];
        p[0] = uint8_t((p[0] + c.r) / 2), p[1] = uint8_t((p[1] + c.g) / 2), p[2] = uint8_t((p[2] + c.b) / 2);
    }
    // Overwrites a square of 2 * radius + 1 pixels a side, skipping what falls outside the
    // picture.
    void Dot(int x, int y, Rgb c, int radius) {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                if (x + dx < 0 || y + dy < 0 || x + dx >= width_ || y + dy >= height_) continue;
                uint8_t *p = &rgb_[(size_t(y + dy) * size_t(width_) + size_t(x + dx)) * 3];
                p[0] = c.r, p[1] = c.g, p[2] = c.b;
            }
    }
    /* Rows of the same width below the page. */
    void AppendBelow(const std::vector<uint8_t> &rows, int rowCount) {
        // The rows must hold rowCount times the width in three-byte pixels, or the height no
        // longer fits the buffer.
        rgb_.insert(rgb_.end(), rows.begin(), rows.end());
        height_ += rowCount;
    }
    void Line(double x0, double y0, double x1, double y1, Rgb c, int radius) {
        // One step more than the longer side, so neighbouring dots leave no gap, and never 0, so a
        // line of no length does not divide by zero.
        const int steps = int(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
        for (int i = 0; i <= steps; ++i)
            Dot(int(std::lround(x0 + (x1 - x0) * i / steps)), int(std::lround(y0 + (y1 - y0) * i / steps)), c,
                radius);
    }
    bool Write(const std::string &path, std::string *error) {
        if (MagickWriteRgb(path, width_, height_, rgb_.data(), error)) return true;
        *error = "cannot write the debug image: " + *error;
        return false;
    }

private:
    int width_, height_;
    std::vector<uint8_t> rgb_;
};

/* A point of the symbol at fractions (u, v) across and down the frame. */
void FramePoint(const ReadTrace &t, double u, double v, double *x, double *y) {
    // Goes along the top and bottom edges by u, then between the two points by v, which follows a
    // skewed frame. With top x from 100 to 300 and bottom x from 120 to 320, the middle is 200 and
    // 220, hence 210, before scale and offset.
    const int32_t *f = t.frame; /* TL, TR, BL, BR */
    const double top = f[0] + (f[2] - f[0]) * u, bottom = f[4] + (f[6] - f[4]) * u;
    const double topY = f[1] + (f[3] - f[1]) * u, bottomY = f[5] + (f[7] - f[5]) * u;
    *x = t.offsetX + (top + (bottom - top) * v) * t.scale;
    *y = t.offsetY + (topY + (bottomY - topY) * v) * t.scale;
}

} // namespace

// Built once from the same constants that do the painting, so a changed colour changes in the
// legend too.
const std::vector<LegendEntry> &DebugLegend() {
    static const std::vector<LegendEntry> legend = {{kCandidate.r, kCandidate.g, kCandidate.b, "candidate frame"},
                                                    {kTaken.r, kTaken.g, kTaken.b, "frame taken"},
                                                    {kClean.r, kClean.g, kClean.b, "read clean"},
                                                    {kRepaired.r, kRepaired.g, kRepaired.b,
                                                     "kept after a second reading"},
                                                    {kDoubtful.r, kDoubtful.g, kDoubtful.b, "doubtful"},
                                                    {kErased.r, kErased.g, kErased.b, "erased"},
                                                    {kUnread.r, kUnread.g, kUnread.b, "never read"}};
    return legend;
}

// Finds the mapping from the taken frame to the page when the frame was found in a halved or
// enlarged picture. It changes only the trace, and leaves scale and offsets as they were when no
// enlargement fits.
void PlaceFrameOnPage(ReadTrace *t) {
    if (!t->frameTaken) return;
    if (t->turned) {
        // No mapping is worked out for a turned read, so the frame is dropped and neither it nor
        // the data bytes are drawn.
        t->frameTaken = false;
        return;
    }
    if (t->halving > 1) {
        // With a halving of 2, a frame x of 150 lies 300 from the offset on the page.
        t->scale = t->halving;
        return;
    }
    const double frameWidth = t->frame[2] - t->frame[0];
    /* A frame that matches a candidate as it is stays where it is. */
    double bestMiss = 0.1;
    // An enlargement must miss by less than a tenth, and the limit drops further when a candidate
    // already fits the frame at its own size.
    for (const auto &c : t->candidates)
        if (c[2] - c[0] > 0) bestMiss = std::min(bestMiss, std::fabs(frameWidth / (c[2] - c[0]) - 1) + 1e-9);
    for (const auto &c : t->candidates) {
        const double width = c[2] - c[0];
        if (width <= 0) continue;
        // A frame 500 wide against a candidate 400 wide fits 1.25 exactly, so the scale becomes
        // 0.8; 1.5 then misses by about 0.17 and is passed over.
        for (double enlargement : {1.25, 1.5}) {
            const double miss = std::fabs(frameWidth / width / enlargement - 1);
            if (miss >= bestMiss) continue;
            bestMiss = miss;
            t->scale = 1 / enlargement;
            // Puts the frame's top left on the candidate's: with 90 for the candidate, 100 for the
            // frame and a scale of 0.8 the offset is 10, and 10 + 100 * 0.8 is 90 again.
            t->offsetX = c[0] - t->frame[0] * t->scale;
            t->offsetY = c[1] - t->frame[1] * t->scale;
        }
    }
}

bool WriteDebugImage(const std::string &path, const PageImage &page, const ReadTrace &t, std::string *error,
                     std::string *note) {
    Canvas canvas(page);
    // Used as a radius: a page 2400 wide gives 2, so candidate lines are 5 pixels thick and the
    // taken frame's 9.
    const int thick = std::max(1, page.width / 1200);
    if (t.frameTaken && t.charsPerLine && t.dataLines) {
        const uint32_t rows = t.dataLines * 4 / 3, cells = uint32_t(t.charsPerLine) * 8;
        // The status list may be shorter than the symbol; bytes without an entry stay untinted.
        const size_t known = std::min<size_t>(t.status.size(), size_t(t.charsPerLine) * t.dataLines);
        /* Each data byte's 8 x 1 cells, sampled at four points a cell to cover it. */
        for (size_t i = 0; i < known; ++i) {
            const uint32_t line = uint32_t(i / t.charsPerLine), column = uint32_t(i % t.charsPerLine);
            const uint32_t row = line / 3 * 4 + line % 3;
            const Rgb colour = StatusColour(t.status[i]);
            double x0, y0, x1, y1;
            FramePoint(t, double(column * 8) / cells, double(row) / rows, &x0, &y0);
            FramePoint(t, double(column * 8 + 8) / cells, double(row + 1) / rows, &x1, &y1);
            // Rounded outwards, so pixels that the byte only partly covers are tinted too.
            for (int y = int(std::floor(y0)); y < int(std::ceil(y1)); ++y)
                for (int x = int(std::floor(x0)); x < int(std::ceil(x1)); ++x) canvas.Tint(x, y, colour);
        }
    }
    // Candidates list their corners in order round the frame, unlike the trace's own frame, so
    // joining each to the next, and the last to the first, closes the outline.
    for (const auto &c : t.candidates)
        for (int k = 0; k < 4; ++k)
            canvas.Line(c[size_t(2 * k)], c[size_t(2 * k + 1)], c[size_t(2 * ((k + 1) % 4))],
                        c[size_t(2 * ((k + 1) % 4) + 1)], kCandidate, thick);
    // Drawn after the candidates so that it stays visible where it coincides with one.
    if (t.frameTaken) {
        const double corner[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}; /* round the frame */
        for (int k = 0; k < 4; ++k) {
            double x0, y0, x1, y1;
            FramePoint(t, corner[k][0], corner[k][1], &x0, &y0);
            FramePoint(t, corner[k + 1][0], corner[k + 1][1], &x1, &y1);
            canvas.Line(x0, y0, x1, y1, kTaken, 2 * thick);
        }
    }
    int legendHeight = 0;
    const std::vector<uint8_t> legend = DrawLegend(page.width, DebugLegend(), &legendHeight);
    /* a page at the image limits has no room for the strip: the picture of the read matters more */
    std::string over;
    // Tested with the strip's height included. Too large a picture loses only the legend: the
    // caller gets a note if it asked for one, and the image is still written.
    if (WithinImageLimits(uint64_t(page.width), uint64_t(page.height) + uint64_t(legendHeight), &over))
        canvas.AppendBelow(legend, legendHeight);
    else if (note != nullptr)
        *note = "the debug image has no legend: with it, " + over;
    return canvas.Write(path, error);
}

} // namespace dw::sheets
