/* Frame selection: the first candidate whose trial read finds more than four clean units is
 * taken, with the best of the plausible widths when the characters per line are not known. */
#include "reader/polarity.h"
#include "reader/reader_call.h"
#include "reader/resolution_tables.h"
#include "reader/sampler.h"
#include "reader/seen_lines.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

namespace dw {
namespace {

int32_t TopEdgeLength(const ReadFrame &f) {
    const int64_t dx = int64_t{f.tl.x} - f.tr.x, dy = int64_t{f.tl.y} - f.tr.y;
    return IntegerSqrt(int32_t(std::min<int64_t>(dx * dx + dy * dy, INT32_MAX)));
}

} // namespace

ReadFrame FromCandidate(const FrameCorners &c) {
    return ReadFrame{{c.x0, c.y0}, {c.x1, c.y1}, {c.x3, c.y3}, {c.x2, c.y2}, c.threshold};
}

int32_t WidthRange(const ReadFrame &frame, int32_t *lowest, int32_t *bound) {
    const int32_t t = TopEdgeLength(frame);
    *lowest = std::max((t / 64) & ~3, 4);
    *bound = std::min(((t / 16) + 3) & ~3, 85) + 1;
    return t;
}

int32_t Reader::Trial(const RowTable &rows, uint8_t *data, uint8_t *status, int32_t chars, int32_t need) {
    SamplerInput in;
    in.page = &page_;
    in.rows = &rows;
    in.frame = frame_;
    in.polarity = polarity_;
    in.data = data;
    in.status = status;
    in.capacity = kTrialBufferBytes;
    in.trial = true;
    in.need = need;
    in.perspective = perspective_;
    int32_t lines = perspective_ ? SeenLines(frame_, chars, page_.width, page_.height) : EstimateLines(frame_, chars);
    Sampler sampler(in);
    return sampler.Read(chars, &lines);
}

int32_t Reader::Rate(int32_t lowest, int32_t bound) {
    RowTable rows;
    if (!BuildRowTable(page_, &rows)) return DW_ERR_MEMORY;
    BuildPolarityTable(page_, rows, frame_, polarity_);
    std::vector<uint8_t> data, status;
    try {
        data.assign(kTrialBufferBytes, 0);
        status.assign(kTrialBufferBytes, 0);
    } catch (const std::bad_alloc &) {
        return DW_ERR_MEMORY;
    }
    if (request_->charsPerLine != 0) return Trial(rows, data.data(), status.data(), request_->charsPerLine, 0);
    if (request_->scanResolution != 0 && request_->printResolution != 0) {
        const int32_t chars = EstimateCharsPerLine(frame_, request_->printResolution, request_->scanResolution,
                                                   request_->cellTable);
        if (chars < 0) return chars;
        request_->charsPerLine = uint16_t(chars);
        return Trial(rows, data.data(), status.data(), chars, 0);
    }
    progress_.Raise(DW_EV_WIDTH_SEARCH, 1, 0);
    /* The width taken is the lowest of those whose trial finds the most clean units, more
     * than none. The widths are tried nearest first to characters of 24 pixels across (cells
     * of 3, what most symbols are scanned at), so that a good score comes early and the
     * trials of the other widths stop as soon as they cannot equal it: the same width, found
     * in a fraction of the trials' time. */
    int32_t widths[24], count = 0;
    for (int32_t w = lowest; w < bound && count < 24; w += 4) widths[count++] = w;
    const int32_t likely = TopEdgeLength(frame_) / 24;
    std::stable_sort(widths, widths + count,
                     [likely](int32_t a, int32_t b) { return std::abs(a - likely) < std::abs(b - likely); });
    int32_t bestScore = 0, bestWidth = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t w = widths[i];
        const int32_t need = bestWidth == 0 ? 1 : w < bestWidth ? bestScore : bestScore + 1;
        request_->charsPerLine = uint16_t(w);
        const int32_t score = Trial(rows, data.data(), status.data(), w, need);
        if (score > bestScore || (score == bestScore && bestWidth != 0 && w < bestWidth))
            bestScore = score, bestWidth = w;
    }
    request_->charsPerLine = uint16_t(bestWidth);
    progress_.Raise(DW_EV_WIDTH_FOUND, 1, bestWidth);
    return bestScore;
}

int32_t Reader::FrameStep() {
    FrameCorners candidates[DW_MAX_FRAMES] = {};
    int16_t count = 0;
    if (hasGiven_) {
        candidates[0] = given_;
        count = 1;
    } else if (sharedCount_ >= 0) {
        count = sharedCount_;
        std::copy(shared_, shared_ + count, candidates);
        if (candidateCount_ < 0) {
            candidateCount_ = count;
            std::copy(shared_, shared_ + count, candidates_);
        }
    } else {
        const int32_t located = services_.locate(page_.pixels, int32_t(page_.width), int32_t(page_.height),
                                                 int32_t(page_.bytesPerLine), int32_t(page_.bitsPerPixel), candidates,
                                                 &count);
        if (located != 1) return located;
        if (candidateCount_ < 0) {
            candidateCount_ = std::clamp<int16_t>(count, 0, DW_MAX_FRAMES);
            std::copy(candidates, candidates + candidateCount_, candidates_);
        }
    }
    if (count <= 0) return DW_NO_FRAME;
    count = std::min<int16_t>(count, DW_MAX_FRAMES);

    /* When no area is positive the first candidate stands in for the largest. */
    int largest = 0, taken = -1;
    int64_t largestArea = -1;
    for (int d = 0; d < count && taken < 0; ++d) {
        frame_ = FromCandidate(candidates[d]);
        const int64_t area = (int64_t{frame_.tr.x} - frame_.tl.x) * (int64_t{frame_.bl.y} - frame_.tl.y);
        if (area > largestArea) largest = d, largestArea = area;
        int32_t lowest = 0, bound = 0;
        WidthRange(frame_, &lowest, &bound);
        if (Rate(lowest, bound) > 4) taken = d;
    }
    if (taken < 0 && convincingOnly_) return DW_ERR_NO_CHARS_PER_LINE;
    if (taken < 0) taken = largest;
    frame_ = FromCandidate(candidates[taken]);
    if (request_->charsPerLine == 0) return DW_ERR_NO_CHARS_PER_LINE;
    return 1;
}

} // namespace dw
