/* When the read as asked finds no symbol, the page is read again in the ways that reach
 * what that read loses: without the caller's hints, which describe a printer and a scanner
 * and need not be the design the symbol was made for; as a negative (the frame locator takes
 * a dark page for ink); turned and mirrored around the frame found (a page put on the
 * scanner another way up); with its light evened out (grey or coloured ink, tinted paper,
 * uneven light, where the locator's fixed grey threshold loses the frame); of each candidate with the threshold of its own interior, of every
 * other candidate, of candidates moved onto the edge of the texture or grown across a band,
 * and of two candidates joined; at every width of the search; and at half resolution, for
 * cells of so many pixels that the frame locator does not see them as texture (a 600 dpi
 * scan of a symbol made for 300 dpi). Every read is judged by the symbol's own CRCs, so a
 * further read can only turn a failure into the exact payload or into another failure. */
#include "reader/even_light.h"
#include "reader/frame_threshold.h"
#include "reader/page_copies.h"
#include "reader/joined_frame.h"
#include "reader/progress.h"
#include "reader/reader_call.h"
#include "reader/texture_fit.h"

#include <algorithm>
#include <cstdlib>

namespace dw {
namespace {

/* Results after which no other read is tried. */
bool Final(int32_t result) {
    return result == DW_OK || result == DW_ERR_CANCELLED || result == DW_ERR_MEMORY || result == DW_ERR_IMAGE;
}

/* How far a failed read got: the deepest failure says most about the page. */
int Depth(int32_t result) {
    switch (result) {
    case DW_ERR_DATA_CRC: return 4;
    case DW_ERR_HEADER_CRC: return 3;
    case DW_ERR_SERIOUS: return 2;
    case DW_ERR_NO_CHARS_PER_LINE: return 1;
    default: return 0;
    }
}

bool HasHints(const ReadParams &r) {
    /* a lone resolution, or a cell table without both, plays no part in a read */
    return r.charsPerLine != 0 || (r.printResolution != 0 && r.scanResolution != 0);
}

/* Whether a corner moved by more than a pixel. */
bool Moved(const FrameCorners &a, const FrameCorners &b) {
    const int32_t d[8] = {a.x0 - b.x0, a.y0 - b.y0, a.x1 - b.x1, a.y1 - b.y1,
                          a.x2 - b.x2, a.y2 - b.y2, a.x3 - b.x3, a.y3 - b.y3};
    return std::any_of(d, d + 8, [](int32_t v) { return v > 1 || v < -1; });
}

/* More than half of a sample of the page's pixels (every 8th of every 8th row) dark. */
bool MostlyDark(const PageView &page) {
    uint64_t dark = 0, all = 0;
    for (uint32_t r = 0; r < page.height; r += 8) {
        const uint8_t *row = page.pixels + size_t{r} * page.bytesPerLine;
        for (uint32_t x = 0; x < page.width; x += 8, ++all)
            dark += page.bitsPerPixel == 1 ? (row[x / 8] & 0x80) == 0 : row[x] < 128;
    }
    return 2 * dark > all;
}

/* A halved page must still be able to hold the smallest symbol with its frame. */
constexpr uint32_t kSmallestHalvedSide = 64;
/* Halving at most twice reaches a 1200 dpi scan of a symbol made for 300 dpi. */
constexpr int kMostHalvings = 2;

class Fallbacks {
public:
    Fallbacks(ReadParams *request, const ReaderServices &services)
        : request_(request), asked_(*request), services_(services), progress_(request->progress) {}

    int32_t Run() {
        ReadSeen seen;
        int32_t result = ReadAsAsked(request_, services_, nullptr, &seen);
        if (Final(result) || result == DW_ERR_BAD_REQUEST) return result;
        best_ = result;
        const PageView caller{asked_.image, asked_.bytesPerLine, asked_.width, asked_.height, asked_.bitsPerPixel};
        uint16_t searched = request_->charsPerLine;
        if (HasHints(asked_)) {
            progress_.Raise(DW_EV_READ_AGAIN, DW_AGAIN_WITHOUT_HINTS, 1);
            if (Final(result = Again(caller, 0, nullptr, &seen))) return result;
            searched = request_->charsPerLine;
        }
        if (Final(result = EachOrientation(caller, seen))) return result;
        /* A page mostly dark is most likely a negative: that read comes first then. */
        const bool dark = MostlyDark(caller);
        if (dark && Final(result = Negative(caller))) return result;
        if (Final(result = Evened(caller))) return result;
        if (Final(result = EachFrame(caller, seen))) return result;
        if (seen.located && Final(result = EachWidth(caller, seen.frame, searched))) return result;
        if (!dark && Final(result = Negative(caller))) return result;
        PageView page = caller;
        OwnedImage halves[kMostHalvings];
        for (int k = 0; k < kMostHalvings; ++k) {
            if (page.width / 2 < kSmallestHalvedSide || page.height / 2 < kSmallestHalvedSide) break;
            if (HalvePage(page, &halves[k]) != 1) break;
            page = halves[k].view;
            progress_.Raise(DW_EV_READ_AGAIN, DW_AGAIN_HALVED, intptr_t{2} << k);
            if (Final(result = Again(page, 0, nullptr, nullptr))) return result;
        }
        return best_;
    }

private:
    /* The read as asked takes the first candidate that reads well at the top, with the
     * threshold the locator measured; a blot or a hole can pull that threshold far off, the
     * right frame can come later in the list, a candidate can lie inside the symbol when its
     * thin border is lost in the scan, and a band or a blot can split the symbol into two
     * candidates. Each candidate of an 8-bit page is read with the threshold of its own
     * interior, then each candidate after the first alone, then each candidate moved onto the
     * outer edge of the texture, then each candidate that ends at a white band grown across it,
     * then each pair that lines up as the two parts of one symbol. */
    int32_t EachFrame(const PageView &page, const ReadSeen &seen) {
        const FrameCorners *found = seen.candidates;
        const int16_t count = seen.candidateCount;
        FrameCorners frames[4 * DW_MAX_FRAMES + DW_MAX_FRAMES * (DW_MAX_FRAMES - 1)];
        int n = 0;
        if (page.bitsPerPixel == 8)
            for (int i = 0; i < count; ++i) {
                FrameCorners own = found[i];
                own.threshold = InteriorThreshold(page, found[i]);
                if (std::abs(int{own.threshold} - int{found[i].threshold}) > 8) frames[n++] = own;
            }
        for (int i = 1; i < count; ++i) frames[n++] = found[i];
        for (int i = 0; i < count; ++i)
            if (const FrameCorners fitted = FitToTexture(page, FitToTexture(page, found[i])); Moved(fitted, found[i]))
                frames[n++] = fitted;
        for (int i = 0; i < count; ++i)
            if (const FrameCorners extended = ExtendAcrossGaps(page, found[i]); Moved(extended, found[i]))
                frames[n++] = extended;
        for (int i = 0; i < count; ++i)
            for (int j = 0; j < count; ++j)
                if (i != j && JoinedFrame(found[i], found[j], &frames[n])) ++n;
        for (int k = 0; k < n; ++k) {
            progress_.Raise(DW_EV_READ_AGAIN, DW_AGAIN_FRAME, k + 1);
            if (const int32_t result = Again(page, 0, &frames[k], nullptr); Final(result)) return result;
        }
        return best_;
    }

    /* The frame is the same every way up, so the locator finds a turned or mirrored symbol,
     * but no header verifies: the area around the first candidate is read in the seven
     * other orientations. */
    int32_t EachOrientation(const PageView &page, const ReadSeen &seen) {
        if (seen.candidateCount <= 0) return best_;
        for (int k = 1; k < 8; ++k) {
            OwnedImage turned;
            if (TurnAround(page, seen.candidates[0], Orientation{k % 4, k >= 4}, &turned) != 1) return best_;
            progress_.Raise(DW_EV_READ_AGAIN, DW_AGAIN_TURNED, k);
            if (const int32_t result = Again(turned.view, 0, nullptr, nullptr); Final(result)) return result;
        }
        return best_;
    }

    /* The locator sees ink below the fixed grey 128: on a page with light ink, dark paper or
     * uneven light it loses the thin frame. The evened page is read, and turned when its
     * frame is found but does not read; then evened with the grey 128 nearer the paper, for
     * toner so thin that its cells and frame fall short of the middle. */
    int32_t Evened(const PageView &page) {
        for (const int middle : {50, 70}) {
            OwnedImage evened;
            if (EvenOutLight(page, &evened, middle) != 1) return best_;
            progress_.Raise(DW_EV_READ_AGAIN, DW_AGAIN_EVENED, middle);
            ReadSeen seen;
            if (const int32_t result = Again(evened.view, 0, nullptr, &seen); Final(result)) return result;
            if (middle == 50)
                if (const int32_t result = EachOrientation(evened.view, seen); Final(result)) return result;
        }
        return best_;
    }

    int32_t Negative(const PageView &page) {
        OwnedImage negative;
        if (InvertPage(page, &negative) != 1) return best_;
        progress_.Raise(DW_EV_READ_AGAIN, DW_AGAIN_NEGATIVE, 1);
        return Again(negative.view, 0, nullptr, nullptr);
    }

    /* The trial reads judge a width before small characters are enlarged, and from the top
     * of the symbol only: a whole read at each width can succeed where they found none, or
     * chose another. The search assumes characters of 16 pixels or more; these reads go on
     * down to 8 (cells of 1 pixel; 3-dot cells scanned at 300 dpi are 1.5). */
    int32_t EachWidth(const PageView &page, const ReadFrame &frame, uint16_t searched) {
        int32_t lowest = 0, bound = 0;
        const int32_t t = WidthRange(frame, &lowest, &bound);
        bound = std::max(bound, std::min(((t / 8) + 3) & ~3, 84) + 1);
        for (int32_t w = lowest; w < bound; w += 4) {
            if (w == searched) continue;
            progress_.Raise(DW_EV_READ_AGAIN, DW_AGAIN_WIDTH, w);
            if (const int32_t result = Again(page, uint16_t(w), nullptr, nullptr); Final(result)) return result;
        }
        return best_;
    }

    /* One read of the given image at the given width (0: searched), of the given frame or
     * the locator's, without resolutions; the caller's image comes back into the request. */
    int32_t Again(const PageView &page, uint16_t chars, const FrameCorners *frame, ReadSeen *seen) {
        *request_ = asked_;
        request_->image = page.pixels;
        request_->bytesPerLine = uint16_t(page.bytesPerLine);
        request_->width = uint16_t(page.width);
        request_->height = uint16_t(page.height);
        request_->bitsPerPixel = uint16_t(page.bitsPerPixel);
        request_->charsPerLine = chars;
        request_->printResolution = request_->scanResolution = 0;
        request_->cellTable = 0;
        ReadSeen now;
        const int32_t result = ReadAsAsked(request_, services_, frame, &now);
        if (seen && (now.located || seen->candidateCount < 0)) *seen = now;
        Restore();
        if (!Final(result) && Depth(result) > Depth(best_)) best_ = result;
        return result;
    }

    /* The image and the hints as the caller gave them; the width found and the length
     * delivered stay. */
    void Restore() {
        const uint16_t found = request_->charsPerLine;
        const uint32_t length = request_->outputLength;
        *request_ = asked_;
        request_->charsPerLine = found;
        request_->outputLength = length;
    }

    ReadParams *request_;
    const ReadParams asked_;
    const ReaderServices &services_;
    Progress progress_;
    int32_t best_ = DW_NO_FRAME;
};

} // namespace

int32_t ReadSymbol(ReadParams *request, const ReaderServices &services) {
    if (!request || !services.locate) return DW_ERR_BAD_REQUEST;
    try {
        return Fallbacks(request, services).Run();
    } catch (...) {
        return DW_ERR_MEMORY;
    }
}

} // namespace dw
