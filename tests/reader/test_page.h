#pragma once
/* Test pages for the reader: FillGrid symbols placed on a page, area-averaged down to the
 * scan resolution and optionally rotated, with the frame that the placement implies. */
#include "dotweave/framing.h"
#include "dotweave/reader.h"
#include "tests/support/test_symbol.h"

#include <cstdint>
#include <vector>

namespace dw::test {

struct PageSpec {
    double scale = 0.5;         /* scan pixels per printer dot */
    double rotationDegrees = 0; /* counter-clockwise on the page */
    int32_t margin = 40;        /* scan pixels of paper around the bitmap */
    bool oneBit = false;
    bool negative = false;
    uint8_t ink = 0, paper = 255;
};

struct Page {
    std::vector<uint8_t> pixels;
    uint32_t width = 0, height = 0, bytesPerLine = 0, bitsPerPixel = 8;
    ReadFrame frame{}; /* the symbol's corners, a half cell inside, threshold 128 */
};

/* The symbol bitmap as a scanner would see it. */
Page RenderPage(const MonoBitmap &symbol, int dX, int dY, const PageSpec &spec);

/* A candidate record for a reader frame (clockwise corners). */
FrameCorners ToCandidate(const ReadFrame &frame);

/* A frame locator for tests: answers with the candidates and result set here; call k
 * (from 0) answers with rounds[k] when that exists, which follows an enlargement. */
struct FakeLocator {
    static std::vector<FrameCorners> candidates;
    static std::vector<std::vector<FrameCorners>> rounds;
    static int32_t result;
    static int calls;
    static int32_t Locate(const uint8_t *, int32_t, int32_t, int32_t, int32_t, FrameCorners *out, int16_t *count);
};

/* Where a frame lands after the reader's enlargement of the given code. */
ReadFrame EnlargedFrame(const ReadFrame &frame, int code, uint32_t width, uint32_t height);

/* Memory probes for the normalisation decision. */
inline bool ProbeFails(size_t) { return false; }
inline bool ProbeSucceeds(size_t) { return true; }

} // namespace dw::test
