#pragma once
#include "dotweave/framing.h"
#include "dotweave/reader.h"
#include "reader/cut_frame.h"
#include "reader/normalise.h"
#include "reader/page_view.h"
#include "reader/progress.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace dw {

/* What a read takes from outside: the frame locator, and the memory probe that decides
 * whether an enlarged copy of the image may be made. Tests substitute both. */
using FrameLocator = int32_t (*)(const uint8_t *image, int32_t width, int32_t height, int32_t bytesPerLine,
                                 int32_t pixelType, FrameCorners *candidates, int16_t *count);
using MemoryProbe = bool (*)(size_t bytes);

/* Reads after which the read strategy gives up: more than any page that reads needs. */
inline constexpr int32_t kMostReads = 64;

struct ReaderServices {
    FrameLocator locate = nullptr; /* the library passes AutoFrame */
    /* The strategy's bound on the reads of one call; the fuzz targets set it lower, so that
     * a page that does not read costs a few reads instead of dozens. */
    int32_t mostReads = kMostReads;
    MemoryProbe probe = nullptr;   /* null: try to obtain the block and release it */
    /* Characters to be enlarged are first sampled in enlarged coordinates,
     * before the enlarged copy is made; tests turn it off to reach the copy directly. */
    bool sampleAsEnlargedFirst = true;
};

/* Buffer sizes fixed per call. */
inline constexpr uint32_t kSampleBufferBytes = 327680;
inline constexpr uint32_t kTrialBufferBytes = 65520;

/* One call of ReadDotweave: the request and everything the stages share while it runs. */
class Reader {
public:
    Reader(ReadParams *request, const ReaderServices &services)
        : request_(request), services_(services), progress_(request->progress) {}

    /* Reads this frame of the caller's image instead of the locator's candidates; on an
     * enlarged copy it is carried over into the copy's coordinates. */
    void GiveFrame(const FrameCorners &frame) {
        given_ = frame;
        hasGiven_ = true;
    }
    /* Reads a frame only when a trial finds more than four clean units in it, rather than
     * the largest candidate when none does: for a page whose look shows no symbol's texture,
     * which is refused after this read unless the read succeeds. */
    void OnlyConvincingFrames() { convincingOnly_ = true; }
    /* Takes these as the locator's candidates on the caller's image, found by an earlier
     * read of the same image, instead of asking the locator again. */
    void ShareCandidates(const FrameCorners *candidates, int16_t count) {
        sharedCount_ = std::clamp<int16_t>(count, 0, DW_MAX_FRAMES);
        std::copy(candidates, candidates + sharedCount_, shared_);
    }

    int32_t Run();

    /* The frame step: candidates from the locator, one chosen by trial reads, the
     * characters per line established. 1, 105, -150 or a locator failure. */
    int32_t FrameStep();
    /* Rates the current frame by trial reads at the request's width, the resolution-based
     * width, or each width from lowest up to bound; the number of clean units, or < 0. */
    int32_t Rate(int32_t lowest, int32_t bound);

    const ReadFrame &frame() const { return frame_; }
    /* The frame the frame step took on the caller's image (before any enlargement), when it
     * took one: also when it found no characters per line. */
    bool Located(ReadFrame *frame) const {
        if (located_) *frame = located_frame_;
        return located_;
    }
    /* The locator's candidates on the caller's image; their count, or -1 when it was not asked. */
    int16_t Candidates(FrameCorners out[DW_MAX_FRAMES]) const {
        for (int16_t i = 0; i < candidateCount_; ++i) out[i] = candidates_[i];
        return candidateCount_;
    }

private:
    int32_t CheckRequest() const;
    /* A trial read at `chars` that may stop once it cannot find `need` clean units (0: reads on). */
    int32_t Trial(const RowTable &rows, uint8_t *data, uint8_t *status, int32_t chars, int32_t need);
    int NormaliseCode() const;
    /* Both take the normalisation code NormaliseCode gave the frame found. */
    int32_t NormaliseImage(int code);
    int32_t SampledAsEnlarged(int code);
    int32_t ReadAndDecode();
    /* After the reads of a frame that departs from a parallelogram failed: the width searched
     * again and the frame read in perspective. The result, -4 when the header still fails. */
    int32_t ReadInPerspective(const RowTable &rows, uint8_t *data, uint8_t *status);
    /* After a read whose payload failed on a frame that departs from a parallelogram: the
     * perspective read's success, else -8 with the first read's bytes. */
    int32_t AgainInPerspective(const RowTable &rows, uint8_t *data, uint8_t *status);
    /* What a final read followed: the frame's height in 1/100 line at the pitch it measured,
     * and the first and last lines it found a band's start at (see Sampler). */
    struct Followed {
        int64_t lines100 = 0;
        LineAt first, last;
    };
    /* The final read of frame_ into the two buffers, of about *lines data lines (exactly
     * *lines at the row pitch of a frame knownLines100 lines high, when that is given); the
     * lines read in *lines, and what the read followed in *followed when that is not null. */
    int32_t Sample(const RowTable &rows, uint8_t *data, uint8_t *status, int32_t *lines, Followed *followed,
                   int64_t knownLines100);
    /* The sampled symbol decoded (DecodeSymbol), its events raised through `progress`. */
    int32_t Decode(uint8_t *data, uint8_t *status, int32_t lines, const Progress &progress);
    /* After a header failure: the frame read again as one cut short by a band (cut_frame.h),
     * from its top edge put on the line groups the first read found; its lines placed as each
     * height it may have been cut from would have them. The first placement whose header reads
     * gives the result; -4 when none does. */
    int32_t ReadCutFrame(const RowTable &rows, uint8_t *data, uint8_t *status, const Followed &first);
    /* The placements tried on `lines` lines read from frame_; for a cut at the top whose data
     * still fails, the lines above the band read from the whole frame as well. */
    int32_t PlaceCutLines(const RowTable &rows, uint8_t *data, uint8_t *status, const CutPlacement *placements,
                          int count, int32_t lines, const Followed &cut);
    /* The placement's lines above the band read from the whole frame into the placed symbol. */
    bool ReadAboveCut(const RowTable &rows, uint8_t *data, uint8_t *status, const CutPlacement &p,
                      const Followed &cut, uint8_t *placedData, uint8_t *placedStatus);
    bool Probe(size_t bytes) const;
    /* The sampled image is the caller's scaled by ScaleNum() / ScaleDen(). */
    int64_t ScaleNum() const { return virtualEnlargement_ ? 3 : 1; }
    int64_t ScaleDen() const { return virtualEnlargement_ ? 2 : 1; }

    ReadParams *request_;
    ReaderServices services_;
    Progress progress_;
    PageView page_;
    OwnedImage enlarged_;
    alignas(8) ReadFrame frame_{}; /* the detail of event 106 points at its corners */
    uint8_t polarity_[256]{};
    bool virtualEnlargement_ = false;
    bool perspective_ = false; /* trials and reads walk the frame in perspective */
    uint16_t givenChars_ = 0;  /* the caller's width, 0 when it is to be found */
    bool located_ = false;
    ReadFrame located_frame_{};
    /* The locator's candidates on the caller's image (its first frame step): -1 before. */
    FrameCorners candidates_[DW_MAX_FRAMES] = {};
    int16_t candidateCount_ = -1;
    bool hasGiven_ = false;
    FrameCorners given_{};
    bool convincingOnly_ = false;
    /* Candidates shared from an earlier read of the caller's image: -1 when none. */
    FrameCorners shared_[DW_MAX_FRAMES] = {};
    int16_t sharedCount_ = -1;
};

/* A locator candidate as the reader keeps a frame: the locator lists its corners clockwise,
 * the reader TL, TR, BL, BR. */
ReadFrame FromCandidate(const FrameCorners &c);

/* The widths the frame step tries on a frame: from lowest up to bound (exclusive), in steps
 * of 4. Returns the length of the frame's top edge they come from. */
int32_t WidthRange(const ReadFrame &frame, int32_t *lowest, int32_t *bound);

/* What one read saw besides its result: the frame its frame step took on the caller's
 * image, when it took one, and the locator's candidates there. */
struct ReadSeen {
    bool located = false;
    ReadFrame frame{};
    FrameCorners candidates[DW_MAX_FRAMES] = {}; /* the locator's on the caller's image */
    int16_t candidateCount = -1;                 /* -1: the locator was not asked */
};

/* One read of the request exactly as given, with the given services; of the given frame
 * alone when frame is not null; of the candidates an earlier read of the same image saw
 * when known is not null and holds them. */
int32_t ReadAsAsked(ReadParams *request, const ReaderServices &services, const FrameCorners *frame = nullptr,
                    ReadSeen *seen = nullptr, const ReadSeen *known = nullptr, bool convincingOnly = false);

/* The checks a request passes before any image work: 1, -5 or -11. */
int32_t CheckReadRequest(const ReadParams &request);

/* ReadDotweave with the given services: the page looked at, then the read as asked and the
 * other steps of the read strategy in the order the look chooses, until one reads. */
int32_t ReadSymbol(ReadParams *request, const ReaderServices &services);

} // namespace dw
