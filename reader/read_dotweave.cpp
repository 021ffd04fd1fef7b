/* ReadDotweave's road: the request checked, the frame chosen, small characters enlarged,
 * the symbol sampled, decoded and verified. */
#include "reader/decode.h"
#include "reader/polarity.h"
#include "reader/reader_call.h"
#include "reader/resolution_tables.h"
#include "reader/sample_buffers.h"
#include "reader/sampler.h"
#include "reader/seen_lines.h"

#include <algorithm>
#include <vector>

namespace dw {

// Runs the plain read first and picks the next attempt by how it failed: a data CRC failure leads
// to perspective alone, a header CRC failure to the cut-frame read and then perspective. Needs
// frame_ and the request's charsPerLine settled beforehand. The attempts share one pair of
// buffers, so each samples again instead of relying on what the last one left.
int32_t Reader::ReadAndDecode() {
    RowTable rows;
    if (!BuildRowTable(page_, &rows)) return DW_ERR_MEMORY;
    // Must come before Sample, which hands polarity_ to the sampler.
    BuildPolarityTable(page_, rows, frame_, polarity_);
    progress_.Raise(DW_EV_FRAME, frame_.threshold, reinterpret_cast<intptr_t>(&frame_.tl));
    /* the sampler fills both before it reads */
    const SampleBuffers buffers;
    if (!buffers.Ready()) return DW_ERR_MEMORY;
    // Only a starting value: Sample replaces it with the count the sampler arrived at, and that
    // count goes to Decode.
    int32_t lines = EstimateLines(frame_, request_->charsPerLine);
    Followed followed;
    if (int32_t r = Sample(rows, buffers.Data(), buffers.Status(), &lines, &followed, 0); r != 1) return r;
    const int32_t result = Decode(buffers.Data(), buffers.Status(), lines, progress_);
    const bool departs = DepartsFromParallelogram(frame_) && CameraCouldSee(frame_, page_.width, page_.height);
    if (result == DW_ERR_DATA_CRC && departs) return AgainInPerspective(rows, buffers.Data(), buffers.Status());
    if (result != DW_ERR_HEADER_CRC) return result;
    const int32_t placed = ReadCutFrame(rows, buffers.Data(), buffers.Status(), followed);
    // Any cut-frame outcome but a header failure is final, a data CRC failure included, since a
    // header verified there.
    if (placed != DW_ERR_HEADER_CRC || !departs) return placed == DW_ERR_HEADER_CRC ? result : placed;
    /* a perspective read that found nothing leaves the header failure standing */
    const int32_t seen = ReadInPerspective(rows, buffers.Data(), buffers.Status());
    const bool found = seen == DW_OK || seen == DW_ERR_DATA_CRC;
    return found || seen == DW_ERR_CANCELLED || seen == DW_ERR_MEMORY ? seen : result;
}

/* A perspective read that does not read the payload leaves the bytes the first read delivered. */
int32_t Reader::AgainInPerspective(const RowTable &rows, uint8_t *data, uint8_t *status) {
    // The same fallback as in Decode, so the copy below spans all the output space that Decode
    // offers.
    const uint32_t capacity = request_->outputCapacity ? request_->outputCapacity : DW_MIN_OUTPUT;
    const uint32_t length = request_->outputLength;
    const std::vector<uint8_t> delivered(request_->output, request_->output + capacity);
    const int32_t seen = ReadInPerspective(rows, data, status);
    if (seen == DW_OK || seen == DW_ERR_CANCELLED || seen == DW_ERR_MEMORY) return seen;
    std::copy(delivered.begin(), delivered.end(), request_->output);
    // The length goes back with the bytes, because Decode stores its own length even when it
    // fails. The width needs nothing here: ReadInPerspective has already put it back.
    request_->outputLength = length;
    return DW_ERR_DATA_CRC;
}

// Samples with perspective_ set, searching for the width anew unless the caller gave one.
int32_t Reader::ReadInPerspective(const RowTable &rows, uint8_t *data, uint8_t *status) {
    const uint16_t flatWidth = request_->charsPerLine;
    perspective_ = true;
    int32_t result = DW_ERR_HEADER_CRC;
    if (givenChars_ == 0) {
        // Cleared so that a nonzero value after Rate means a width was chosen; the flat width must
        // not pass for one.
        request_->charsPerLine = 0;
        int32_t lowest = 0, bound = 0;
        WidthRange(frame_, &lowest, &bound);
        result = Rate(lowest, bound);
    }
    // Of Rate's results only DW_ERR_MEMORY counts here; any other is replaced in one of the two
    // branches.
    if (result != DW_ERR_MEMORY && request_->charsPerLine != 0) {
        int32_t lines = SeenLines(frame_, request_->charsPerLine, page_.width, page_.height);
        result = Sample(rows, data, status, &lines, nullptr, 0);
        if (result == 1) result = Decode(data, status, lines, progress_);
    } else if (result != DW_ERR_MEMORY) {
        result = DW_ERR_HEADER_CRC;
    }
    // Later calls of Sample read this member, so it must be cleared on success and failure alike.
    perspective_ = false;
    if (result != DW_OK) request_->charsPerLine = flatWidth;
    return result;
}

// Returns 1 once the buffers are filled, otherwise an error. A knownLines100 above 0, in
// hundredths of a line, fixes the count at *lines; 0 lets the sampler re-estimate it from band to
// band. ReadAboveCut, for example, passes 4800 less the frame inset for 48 lines.
int32_t Reader::Sample(const RowTable &rows, uint8_t *data, uint8_t *status, int32_t *lines, Followed *followed,
                       int64_t knownLines100) {
    const int32_t chars = request_->charsPerLine;
    if (progress_.Stops(DW_EV_GEOMETRY, chars, *lines)) return DW_ERR_CANCELLED;
    SamplerInput in;
    in.page = &page_;
    in.rows = &rows;
    in.frame = frame_;
    in.polarity = polarity_;
    in.virtualEnlargement = virtualEnlargement_;
    in.perspective = perspective_;
    in.data = data;
    in.status = status;
    in.capacity = kSampleBufferBytes;
    in.progress = &progress_;
    if (knownLines100 > 0) in.fixedLines = *lines, in.frameLines100 = knownLines100;
    Sampler sampler(in);
    const int32_t result = sampler.Read(chars, lines);
    if (followed) {
        followed->lines100 = sampler.FrameLines100();
        followed->first = {sampler.firstFix().line, sampler.firstFix().y};
        followed->last = {sampler.lastFix().line, sampler.lastFix().y};
    }
    return result;
}

// Progress is a parameter so that PlaceCutLines can try placements with a quiet one and report
// only the decode it settles on.
int32_t Reader::Decode(uint8_t *data, uint8_t *status, int32_t lines, const Progress &progress) {
    const int32_t chars = request_->charsPerLine;
    alignas(8) DecodeBuffers sampled{data, status, uint16_t(chars), 0, 0};
    // The event carries the address of a local, so a receiver may use it only during the call.
    if (progress.Stops(DW_EV_CORRECTION, 1, reinterpret_cast<intptr_t>(&sampled))) return DW_ERR_CANCELLED;
    const uint32_t capacity = request_->outputCapacity ? request_->outputCapacity : DW_MIN_OUTPUT;
    /* the packed record's field is not aligned for a pointer to it */
    uint32_t length = request_->outputLength;
    const int32_t result = DecodeSymbol(data, status, uint32_t(chars), uint32_t(lines),
                                        OutputArea{request_->output, capacity, &length}, progress);
    // Written back whatever the result; a caller that discards this read must restore the earlier
    // length itself.
    request_->outputLength = length;
    return result;
}

int32_t Reader::Run() {
    if (int32_t r = CheckRequest(); r != 1) return r;
    page_ = PageView{request_->image, request_->bytesPerLine, request_->width, request_->height,
                     request_->bitsPerPixel};
    const uint8_t *callerImage = request_->image;
    // Taken before any step can write a found width into the request; ReadInPerspective uses it to
    // tell a caller's width from a searched one.
    givenChars_ = request_->charsPerLine;
    int32_t result = FrameStep();
    // A missing width still counts as located: the frame was found, and ReadSymbol can then try
    // each width on it.
    located_ = result == 1 || result == DW_ERR_NO_CHARS_PER_LINE;
    // Copied before NormaliseImage and ReadAndDecode, because ReadSymbol applies this frame to the
    // page as the caller gave it.
    located_frame_ = frame_;
    if (result == 1) {
        const int code = NormaliseCode();
        if (const int32_t quick = SampledAsEnlarged(code); quick != 0) return quick;
        result = NormaliseImage(code);
    }
    if (result == 1) result = ReadAndDecode();
    // Undoes any change of the image pointer made for the enlarged copy, so the request does not
    // keep pointing at the reader's own image.
    request_->image = callerImage;
    return result;
}

/* An image whose characters are to be enlarged is first sampled in enlarged
 * coordinates on the frame already found, which costs a third of making the enlarged copy
 * and locating the frame on it again; only when that read fails is the copy made. The
 * read's result when it ends the read (success, cancelled, no memory), else 0. */
int32_t Reader::SampledAsEnlarged(int code) {
    if (!services_.sampleAsEnlargedFirst) return 0;
    if (code != kGreyFiveFourths && code != kGreyThreeHalves && code != kMonoThreeHalves) return 0;
    const uint32_t length = request_->outputLength;
    virtualEnlargement_ = true;
    const int32_t result = ReadAndDecode();
    // Cleared before the copy is read, or Sample would ask for enlargement on an image already
    // enlarged.
    virtualEnlargement_ = false;
    if (result == DW_OK || result == DW_ERR_CANCELLED || result == DW_ERR_MEMORY) return result;
    // The failed read may have stored its own length, and the next Decode passes this field to
    // DecodeSymbol.
    request_->outputLength = length;
    return 0;
}

int32_t ReadAsAsked(ReadParams *request, const ReaderServices &services, const FrameCorners *frame, ReadSeen *seen,
                    const ReadSeen *known, bool convincingOnly) {
    // Reset before the checks, so a refused request does not leave results of an earlier read in
    // it.
    if (seen) *seen = ReadSeen{};
    if (!request || !services.locate) return DW_ERR_BAD_REQUEST;
    try {
        Reader reader(request, services);
        if (frame) reader.GiveFrame(*frame);
        if (convincingOnly) reader.OnlyConvincingFrames();
        // A count of 0 is shared too: it says the search found none, whereas a negative count says
        // there is no list.
        if (known && known->candidateCount >= 0) reader.ShareCandidates(known->candidates, known->candidateCount);
        const int32_t result = reader.Run();
        // Filled after failures as well, since the fallback reads start from the frame and
        // candidates of a failed read.
        if (seen) {
            seen->located = reader.Located(&seen->frame);
            seen->candidateCount = reader.Candidates(seen->candidates);
        }
        return result;
    } catch (...) {
        return DW_ERR_MEMORY; /* nothing is thrown on purpose; a failed allocation is all it can be */
    }
}

} // namespace dw
