#pragma once
#include "dotweave/reader.h"
#include "reader/page_view.h"
#include "reader/projective_map.h"
#include "reader/progress.h"

#include <cstdint>
#include <vector>

namespace dw {

/* What one read (a trial of frame selection or the final read) works on. */
struct SamplerInput {
    const PageView *page = nullptr;
    const RowTable *rows = nullptr;
    ReadFrame frame{};                 /* in the image's coordinates */
    const uint8_t *polarity = nullptr; /* 256 entries */
    bool virtualEnlargement = false;   /* address the 8-bit image as if enlarged by 3/2 */
    /* A frame that departs from a parallelogram is walked on a level rectangle through the
     * projective map onto it (a photo's perspective); else, as on a scan, its bottom-right
     * corner plays no part. */
    bool perspective = false;
    uint8_t *data = nullptr;   /* symbol bytes, data line l column j at l * N + j */
    uint8_t *status = nullptr; /* read status of each byte */
    uint32_t capacity = 0;     /* bytes of each of the two buffers */
    bool trial = false;
    int32_t need = 0;                   /* a trial stops once it cannot find this many clean units (0: never) */
    const Progress *progress = nullptr; /* final mode only */
    /* A read of a frame already read once: exactly this many data lines (0: the lines the
     * read measures), at a row pitch from the frame's height in 1/100 data line as the
     * earlier read measured it (0: from the frame over the lines). */
    int32_t fixedLines = 0;
    int64_t frameLines100 = 0;
};

inline constexpr int kMaxChars = 84;

/* A length in 1/10000 pixel to whole pixels, to the nearest: 5000 added, or subtracted
 * where the quantity is negative (or, as the sampler's rules have it, not positive). */
inline int64_t ToPixels(int64_t v, bool negative) { return (v + (negative ? -5000 : 5000)) / 10000; }
inline constexpr int kAttempts = 63;

/* The sampler: walks the symbol band by band (two line groups, one read unit per column),
 * following rotation, skew and scale from where units were actually found. The state of one
 * read; a new read starts with a new object. */
class Sampler {
public:
    explicit Sampler(const SamplerInput &in) : in_(in) {}

    /* Reads the symbol of `chars` characters per line and about *lines data lines. Final
     * mode: 1, -5 (frame rejected) or -7 (cancelled), with the corrected line count in
     * *lines. Trial mode: the number of units whose two codewords checked, or -5. */
    int32_t Read(int32_t chars, int32_t *lines);

    /* The 8 bytes of the read unit whose top-left cell is at (x, y): the unit's column in
     * the four rows of the upper line group, then in those of the lower one. */
    void SampleUnit(int64_t x, int64_t y, uint8_t b[8]) const;
    template <bool kOneBit, bool kVirtual>
    void SampleUnitAs(int64_t x, int64_t y, uint8_t b[8]) const;
    template <bool kOneBit, bool kVirtual>
    void SampleMappedUnitAs(int64_t x, int64_t y, uint8_t b[8]) const;

    /* The set-up that Read starts with: the frame checked, the geometry and tracking
     * computed, the buffers cleared. 1 or -5. */
    int32_t SetUp(int32_t chars, int32_t lines);

    /* Geometry and tracking, readable by tests. Positions are 64-bit: a degenerate frame
     * (a top edge of two pixels rising by thousands) makes them large, and the clamps at
     * sampling keep every read inside the image whatever they are. */
    struct Geometry {
        int64_t width, height; /* sampled image, enlarged in virtual enlargement */
        int64_t reachY;        /* where the walk ends: the image's bottom, or below the level rectangle */
        int64_t pitch;         /* P: one character, 1/10000 pixel */
        int64_t xoff[9], yoff[9];
        int64_t unit, group;        /* U = xoff[8], G = yoff[4] */
        int64_t rowPitch;           /* R: one cell row, 1/10000 pixel */
        int64_t skewX[9], skewY[9]; /* skew at xoff[j] and at yoff[k] */
        int64_t colY[kMaxChars], dcol[kMaxChars];
        int64_t lineShift; /* X: 1/10000 pixel per data line */
    };
    struct Tracking {
        uint32_t pos = 0;
        int64_t xStart = 0, yStart = 0, xCur = 0, yCur = 0, xLast = 0, xRef = 0;
        int32_t refLine = 0, band = 0;
        bool lineGood = false, firstMissed = false;
        int extent = 30;
        int32_t clean = 0;
    };
    /* How far below the frame's top edge the last band of a final read that re-estimated the
     * lines started (pixels of the sampled image), and its first data line: the line pitch the
     * read followed. Zero lines when no band re-estimated them. */
    struct Travel {
        int64_t distance = 0;
        int32_t lines = 0;
    };
    const Travel &travel() const { return travel_; }
    /* Where the first and the last band whose start was measured from a unit found began:
     * their first data lines and their y in the sampled image (line -1: no such band). */
    struct LineFix {
        int32_t line = -1;
        int64_t y = 0;
    };
    const LineFix &firstFix() const { return firstFix_; }
    const LineFix &lastFix() const { return lastFix_; }
    /* The frame's left edge in data lines at the pitch the read followed (between the first and
     * the last band found when they lie 24 lines apart or more), in 1/100 line; 0 when the read
     * measured no pitch. */
    int64_t FrameLines100() const;

    const Geometry &geometry() const { return g_; }
    /* The frame departs from a parallelogram: the read walks a level rectangle at its top-left
     * corner and samples each cell where the projective map puts it. */
    bool Projective() const { return projective_; }
    const ProjectiveMap &map() const { return map_; }
    Tracking &tracking() { return t_; }

    /* Decides the unit expected at (xCur, yCur), trying up to `extent` positions: 1 when
     * one had both codewords correct, -3 otherwise. Stores six bytes and their status. */
    int32_t DecideUnit(int extent);

    /* One band whose first data line is f: 1, or -3 when it could not be sampled or its
     * first two lines failed their row check; kOutOfReach when a trial gave up in it. */
    int32_t Band(int32_t f);
    static constexpr int32_t kOutOfReach = -9;

private:
    /* Where the 64 cells of a unit lie from its top-left cell, and their bounds: a unit
     * whose cells all fall inside the image is sampled without a clamp per cell. */
    struct UnitOffsets {
        int64_t dx[64], dy[64];
        int64_t minX, maxX, minY, maxY;
    };
    void SetSkew();
    void SetUnitOffsets();
    /* The frame replaced by the level rectangle the read walks when it departs from a
     * parallelogram and the map onto it can be fitted. */
    void SetLevelFrame();
    /* The geometry and tracking for lines_ data lines on frame_. 1 or -5. */
    int32_t SetLines();
    /* lines_ set to the line count near the estimate whose first band finds the most clean
     * units, then SetLines. */
    int32_t ProbeLines();
    /* The clean units among the first `units` of the first band. */
    int32_t ProbeBand(int32_t units);
    /* A trial with `left` units of its band still to read can no longer reach in_.need. */
    bool OutOfReach(int32_t left) const;
    void SetColumnDrops(int64_t drop);
    int32_t LineCap() const;

    SamplerInput in_;
    ReadFrame frame_{};
    int32_t chars_ = 0, lines_ = 0;
    Geometry g_{};
    Tracking t_{};
    Travel travel_{};
    LineFix firstFix_{}, lastFix_{};
    UnitOffsets cells_{};
    bool projective_ = false;
    ProjectiveMap map_{};
    /* Virtual enlargement: the image column each enlarged column repeats, and the image row
     * of each enlarged row, looked up instead of computed per sample. */
    std::vector<int32_t> columnOf_;
    std::vector<const uint8_t *> rowOf_;
    uint8_t attempts_[kAttempts][8]{};
};

} // namespace dw
