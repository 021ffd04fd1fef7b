/* The read strategy's runner: the page looked at, the steps planned from the look and run in
 * turn on working copies of the request, each step's outcome reported. Every read is judged
 * by the symbol's own CRCs, so a further read can only turn a failure into the exact payload
 * or into another failure. */
#include "reader/read_strategy.h"

#include "reader/failure_cause.h"

namespace dw {
namespace {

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

} // namespace

bool Road::Final(int32_t result) const {
    return stop_ || result == DW_OK || result == DW_ERR_CANCELLED || result == DW_ERR_MEMORY ||
           result == DW_ERR_IMAGE;
}

PageView Road::Caller() const {
    return PageView{asked_.image, asked_.bytesPerLine, asked_.width, asked_.height, asked_.bitsPerPixel};
}

int32_t Road::Run() {
    if (const int32_t checked = CheckReadRequest(asked_); checked != 1) return checked;
    look_ = LookAtPage(Caller());
    const ReadStep *order[16];
    const int n = PlanSteps(look_, asked_, order, 16);
    int32_t result = best_;
    for (int i = 0; i < n; ++i) {
        const ReadStep &step = *order[i];
        /* past the bound only a step that reads nothing (the refusal) still runs */
        if (reads_ >= services_.mostReads && step.mostReads > 0) continue;
        const auto run = step.run;
        const int32_t before = reads_;
        result = (this->*run)();
        if (!Final(result)) result = best_;
        Report(step, result, reads_ - before);
        if (Final(result)) break;
    }
    if (!stop_) result = SeenCause(result);
    request_->charsPerLine = found_;
    request_->outputLength = length_;
    return result;
}

/* A failure on a frame the first read located, or else on the locator's first candidate
 * (whose width is not known), may have a cause the page shows. */
int32_t Road::SeenCause(int32_t result) const {
    if (seen_.located) return FailureCause(Caller(), seen_.frame, look_, searched_, result);
    if (seen_.candidateCount <= 0) return result;
    return FailureCause(Caller(), FromCandidate(seen_.candidates[0]), look_, 0, result);
}

void Road::Report(const ReadStep &step, int32_t result, int32_t reads) const {
    const ReadStepRecord record{step.name, step.code, result, reads, reads_};
    progress_.Raise(DW_EV_READ_STEP, result, reinterpret_cast<intptr_t>(&record));
}

/* The width found and the length delivered stay from the latest read. */
void Road::Keep(int32_t result, const ReadParams &work) {
    ++reads_;
    found_ = work.charsPerLine;
    length_ = work.outputLength;
    if (!Final(result) && Depth(result) > Depth(best_)) best_ = result;
}

int32_t Road::AsAsked() {
    ReadParams work = asked_;
    /* a page the look refuses is read only for a frame that convinces a trial: any other
     * read of it would end in the refusal that follows */
    const int32_t result = ReadAsAsked(&work, services_, nullptr, &seen_, nullptr, !look_.SymbolTexture());
    searched_ = work.charsPerLine;
    /* a request the reader refuses is not read another way */
    stop_ = result == DW_ERR_BAD_REQUEST;
    /* the first read's failure stands even when it says least */
    if (reads_ == 0) best_ = result;
    Keep(result, work);
    return result;
}

int32_t Road::Again(const PageView &page, uint16_t chars, const FrameCorners *frame, ReadSeen *seen,
                    const ReadSeen *known) {
    if (reads_ >= services_.mostReads) return best_;
    ReadParams work = asked_;
    work.image = page.pixels;
    work.bytesPerLine = uint16_t(page.bytesPerLine);
    work.width = uint16_t(page.width);
    work.height = uint16_t(page.height);
    work.bitsPerPixel = uint16_t(page.bitsPerPixel);
    work.charsPerLine = chars;
    work.printResolution = work.scanResolution = 0;
    work.cellTable = 0;
    ReadSeen now;
    const int32_t result = ReadAsAsked(&work, services_, frame, &now, known);
    if (seen && (now.located || seen->candidateCount < 0)) *seen = now;
    Keep(result, work);
    return result;
}

int32_t ReadSymbol(ReadParams *request, const ReaderServices &services) {
    if (!request || !services.locate) return DW_ERR_BAD_REQUEST;
    try {
        return Road(request, services).Run();
    } catch (...) {
        return DW_ERR_MEMORY; /* nothing is thrown on purpose; a failed allocation is all it can be */
    }
}

} // namespace dw
