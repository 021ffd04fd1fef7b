#pragma once
/* The read strategy: the page looked at once, then an ordered list of named steps, each a
 * way of reading the page that reaches what the others lose, until one reads the symbol. */
#include "reader/normalise.h"
#include "reader/page_look.h"
#include "reader/reader_call.h"

#include <cstdint>

namespace dw {

class Road;

/* Where the look puts a step: before every other, before the read as asked, right after it,
 * or at its place in the list. */
enum StepRank { kBeforeAll = 0, kBeforeAsAsked = 1, kAfterAsAsked = 2, kInTurn = 3 };

struct ReadStep {
    const char *name;
    int32_t code;      /* DW_STEP_ or DW_AGAIN_ value, reported in event 117 */
    int32_t mostReads; /* its cost: the reads it makes at most (frames: per candidate and pair) */
    const char *purpose;
    StepRank (*rank)(const PageLook &look, const ReadParams &asked);
    int32_t (Road::*run)();
};

/* The steps in the order they are listed. */
const ReadStep *ReadSteps(int *count);
/* The steps in the order the look gives them: by rank, in list order within a rank. */
int PlanSteps(const PageLook &look, const ReadParams &asked, const ReadStep *order[], int most);

/* One call of ReadDotweave: runs the steps on a working copy of the request; the caller's
 * request gets only the width used and the length delivered. */
class Road {
public:
    Road(ReadParams *request, const ReaderServices &services)
        : request_(request), asked_(*request), services_(services), progress_(request->progress) {}
    int32_t Run();

    /* The steps; each returns a final result (success, cancelled, out of memory, unreadable,
     * refused) or the furthest failure so far. */
    int32_t AsAsked();
    int32_t Refuse();
    int32_t WithoutHints();
    int32_t Turned();
    int32_t Evened();
    int32_t OtherFrames();
    int32_t EachWidth();
    int32_t Negative();
    int32_t Halved();
    int32_t HalvedTwice();

private:
    int32_t EachOrientation(const PageView &page, const ReadSeen &seen);
    int32_t HalvedAgain(int k);
    /* One read of the given image at the given width (0: searched), of the given frame or
     * of the candidates known for the image, without resolutions. */
    int32_t Again(const PageView &page, uint16_t chars, const FrameCorners *frame, ReadSeen *seen,
                  const ReadSeen *known = nullptr);
    void Keep(int32_t result, const ReadParams &work);
    void Report(const ReadStep &step, int32_t result, int32_t reads) const;
    int32_t SeenCause(int32_t result) const;
    bool Final(int32_t result) const;
    PageView Caller() const;

    ReadParams *request_;
    const ReadParams asked_;
    const ReaderServices &services_;
    Progress progress_;
    PageLook look_{};
    ReadSeen seen_{};       /* what the reads of the caller's image saw */
    uint16_t searched_ = 0; /* the width the search of those reads took */
    OwnedImage halves_[2];
    int32_t best_ = DW_NO_FRAME;
    int32_t reads_ = 0;
    bool stop_ = false;   /* refused, or a request the reader does not take */
    uint16_t found_ = 0;  /* the width of the latest read */
    uint32_t length_ = 0; /* the length the latest read delivered */
};

} // namespace dw
