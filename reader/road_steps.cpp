/* The steps of the read strategy: what each reads and why. */
#include "reader/even_light.h"
#include "reader/frame_threshold.h"
#include "reader/joined_frame.h"
#include "reader/page_copies.h"
#include "reader/read_strategy.h"
#include "reader/texture_fit.h"

#include <algorithm>
#include <cstdlib>

namespace dw {
namespace {

/* Whether a corner moved by more than a pixel. */
bool Moved(const FrameCorners &a, const FrameCorners &b) {
    const int32_t d[8] = {a.x0 - b.x0, a.y0 - b.y0, a.x1 - b.x1, a.y1 - b.y1,
                          a.x2 - b.x2, a.y2 - b.y2, a.x3 - b.x3, a.y3 - b.y3};
    return std::any_of(d, d + 8, [](int32_t v) { return v > 1 || v < -1; });
}

/* A halved page must still be able to hold the smallest symbol with its frame. */
constexpr uint32_t kSmallestHalvedSide = 64;

} // namespace

/* The look finds no area with the texture of symbol cells: a page of text, a picture, noise
 * or bare paper. What the read as asked found is not read again; the result says whether
 * the page holds anything at all. */
int32_t Road::Refuse() {
    if (look_.SymbolTexture() || seen_.candidateCount < 0) return best_;
    stop_ = true;
    best_ = look_.Bare() ? DW_NO_FRAME : DW_NO_SYMBOL;
    return best_;
}

int32_t Road::WithoutHints() {
    const bool hints = asked_.charsPerLine != 0 || (asked_.printResolution != 0 && asked_.scanResolution != 0);
    if (!hints) return best_;
    progress_.Raise(DW_EV_READ_AGAIN, DW_AGAIN_WITHOUT_HINTS, 1);
    const ReadSeen known = seen_;
    const int32_t result = Again(Caller(), 0, nullptr, &seen_, &known);
    if (!Final(result)) searched_ = found_;
    return result;
}

int32_t Road::Turned() { return EachOrientation(Caller(), seen_); }

/* The frame is the same every way up, so the locator finds a turned or mirrored symbol,
 * but no header verifies: the area around the first candidate is read in the seven other
 * orientations. */
int32_t Road::EachOrientation(const PageView &page, const ReadSeen &seen) {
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
 * uneven light it loses the thin frame. The evened page is read, and turned when its frame
 * is found but does not read; then evened with the grey 128 nearer the paper, for toner so
 * thin that its cells and frame fall short of the middle. */
int32_t Road::Evened() {
    for (const int middle : {50, 70}) {
        OwnedImage evened;
        if (EvenOutLight(Caller(), &evened, middle) != 1) return best_;
        progress_.Raise(DW_EV_READ_AGAIN, DW_AGAIN_EVENED, middle);
        ReadSeen seen;
        if (const int32_t result = Again(evened.view, 0, nullptr, &seen); Final(result)) return result;
        if (middle == 50)
            if (const int32_t result = EachOrientation(evened.view, seen); Final(result)) return result;
    }
    return best_;
}

int32_t Road::Negative() {
    OwnedImage negative;
    if (InvertPage(Caller(), &negative) != 1) return best_;
    progress_.Raise(DW_EV_READ_AGAIN, DW_AGAIN_NEGATIVE, 1);
    return Again(negative.view, 0, nullptr, nullptr);
}

/* The trial reads judge a width before small characters are enlarged, and from the top of
 * the symbol only: a whole read at each width can succeed where they found none, or chose
 * another. The search assumes characters of 16 pixels or more; these reads go on down to 8
 * (cells of 1 pixel; 3-dot cells scanned at 300 dpi are 1.5). The candidates are those the
 * caller's image showed. */
int32_t Road::EachWidth() {
    if (!seen_.located) return best_;
    int32_t lowest = 0, bound = 0;
    const int32_t t = WidthRange(seen_.frame, &lowest, &bound);
    bound = std::max(bound, std::min(((t / 8) + 3) & ~3, 84) + 1);
    const ReadSeen known = seen_;
    for (int32_t w = lowest; w < bound; w += 4) {
        if (w == searched_) continue;
        progress_.Raise(DW_EV_READ_AGAIN, DW_AGAIN_WIDTH, w);
        if (const int32_t result = Again(Caller(), uint16_t(w), nullptr, nullptr, &known); Final(result))
            return result;
    }
    return best_;
}

int32_t Road::Halved() { return HalvedAgain(0); }
int32_t Road::HalvedTwice() { return HalvedAgain(1); }

/* Cells of so many pixels that the frame locator does not see them as texture: the page
 * halved by 2 x 2 averaging (k = 0), or the halved page halved again (k = 1), made from
 * the halved page when that is kept and in one pass from the caller's page when the twice
 * halved one is read first. A copy read is not kept, but the halved page is, while a read
 * of it halved again may follow. */
int32_t Road::HalvedAgain(int k) {
    const PageView caller = Caller();
    if (caller.width / (2 << k) < kSmallestHalvedSide || caller.height / (2 << k) < kSmallestHalvedSide) return best_;
    if (k == 0 && HalvePage(caller, &halves_[0]) != 1) return best_;
    if (k == 1 && (halves_[0].view.pixels ? HalvePage(halves_[0].view, &halves_[1])
                                          : QuarterPage(caller, &halves_[1])) != 1)
        return best_;
    if (k == 1) halves_[0] = OwnedImage{};
    progress_.Raise(DW_EV_READ_AGAIN, DW_AGAIN_HALVED, intptr_t{2} << k);
    const int32_t result = Again(halves_[k].view, 0, nullptr, nullptr);
    halves_[1] = OwnedImage{};
    if (Final(result)) halves_[0] = OwnedImage{};
    return result;
}

/* The read as asked takes the first candidate that reads well at the top, with the threshold
 * the locator measured; a blot or a hole can pull that threshold far off, the right frame can
 * come later in the list, a candidate can lie inside the symbol when its thin border is lost
 * in the scan, and a band or a blot can split the symbol into two candidates. Each candidate
 * of an 8-bit page is read with the threshold of its own interior, then each candidate after
 * the first alone, then each candidate moved onto the outer edge of the texture, then each
 * candidate that ends at a white band grown across it, then each pair that lines up as the
 * two parts of one symbol. Each frame is made just before its read. */
int32_t Road::OtherFrames() {
    const PageView page = Caller();
    const FrameCorners *found = seen_.candidates;
    const int count = std::max<int>(seen_.candidateCount, 0);
    int number = 0;
    int32_t result = best_;
    auto read = [&](const FrameCorners &frame) {
        progress_.Raise(DW_EV_READ_AGAIN, DW_AGAIN_FRAME, ++number);
        result = Again(page, 0, &frame, nullptr);
        return Final(result) || reads_ >= services_.mostReads;
    };
    if (page.bitsPerPixel == 8)
        for (int i = 0; i < count; ++i) {
            FrameCorners own = found[i];
            own.threshold = InteriorThreshold(page, found[i]);
            if (std::abs(int{own.threshold} - int{found[i].threshold}) > 8 && read(own)) return result;
        }
    for (int i = 1; i < count; ++i)
        if (read(found[i])) return result;
    for (int i = 0; i < count; ++i)
        if (const FrameCorners fitted = FitToTexture(page, FitToTexture(page, found[i]));
            Moved(fitted, found[i]) && read(fitted))
            return result;
    for (int i = 0; i < count; ++i)
        if (const FrameCorners extended = ExtendAcrossGaps(page, found[i]);
            Moved(extended, found[i]) && read(extended))
            return result;
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j)
            if (FrameCorners joined; i != j && JoinedFrame(found[i], found[j], &joined) && read(joined))
                return result;
    return best_;
}

} // namespace dw
