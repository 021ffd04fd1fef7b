/* The symbol reader library, libdwrd32n: finds the symbol on a page image, samples its
 * cells, corrects and verifies the data and delivers the payload; halves images on request. */
#ifndef DOTWEAVE_READER_H
#define DOTWEAVE_READER_H

#include <stddef.h>

#include "dotweave/dotweave.h"

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)

/* The reader's request, owned by the caller. The read works on a copy of it: on return
 * only `charsPerLine` (the width used) and `outputLength` have changed. */
typedef struct ReadParams {
    const uint8_t *image;      /* row r starts at image + r * bytesPerLine; row 0 at the top */
    uint16_t bytesPerLine;     /* at least the bytes one row of `width` pixels occupies */
    uint16_t width;            /* pixels per row */
    uint16_t height;           /* rows */
    uint16_t bitsPerPixel;     /* 1 (most significant bit first, 1 = light) or 8 (grey) */
    uint16_t charsPerLine;     /* 0 = find it (stored back), else 4..84 */
    uint16_t printResolution;  /* dpi the symbol was printed at; 0 = not given */
    uint16_t scanResolution;   /* dpi of the scan; 0 = not given */
    uint8_t *output;           /* receives the payload */
    uint32_t outputLength;     /* out: payload bytes delivered */
    ProgressCallback progress; /* may be null */
    uint32_t outputCapacity;   /* bytes writable at output; 0 means 65,280, the least allowed */
    uint8_t reserved[4];       /* callers set them to zero */
    int16_t cellTable;         /* 1 = compact cell table for the resolution-based width */
} ReadParams;

/* A frame as the reader uses it: four corners in image pixels (x right, y down) in the
 * order top left, top right, bottom left, bottom right, and the grey threshold. */
typedef struct ReadPoint {
    int32_t x, y;
} ReadPoint;

typedef struct ReadFrame {
    ReadPoint tl, tr, bl, br;
    uint8_t threshold;
} ReadFrame;

/* Detail of events 103 and 104: the sampled symbol bytes and their read status. */
typedef struct DecodeBuffers {
    uint8_t *data;
    uint8_t *status;
    uint16_t charsPerLine;
    uint16_t zero16; /* always 0 */
    uint32_t zero32; /* always 0 */
} DecodeBuffers;

#pragma pack(pop)

#ifdef __cplusplus
static_assert(offsetof(ReadParams, bytesPerLine) == sizeof(void *));
static_assert(offsetof(ReadParams, charsPerLine) == sizeof(void *) + 8);
static_assert(offsetof(ReadParams, output) == sizeof(void *) + 14);
static_assert(offsetof(ReadParams, outputLength) == 2 * sizeof(void *) + 14);
static_assert(offsetof(ReadParams, progress) == 2 * sizeof(void *) + 18);
static_assert(offsetof(ReadParams, outputCapacity) == 3 * sizeof(void *) + 18);
static_assert(offsetof(ReadParams, cellTable) == 3 * sizeof(void *) + 26);
static_assert(sizeof(ReadParams) == 3 * sizeof(void *) + 28);
static_assert(sizeof(ReadFrame) == 33);
static_assert(offsetof(DecodeBuffers, charsPerLine) == 2 * sizeof(void *));
static_assert(sizeof(DecodeBuffers) == 2 * sizeof(void *) + 8);
#endif

/* The output buffer size every caller must provide at least. */
#define DW_MIN_OUTPUT 65280u

/* Progress events of ReadDotweave (value; detail). */
enum {
    DW_EV_READ_BAND = 101,     /* 1, or -3 for a band with doubtful lines; first data line of the band */
    DW_EV_HEADER_FAILED = 102, /* 16; the 16 decoded header bytes */
    DW_EV_CORRECTION = 103,    /* 1; DecodeBuffers */
    DW_EV_CORRECTED = 104,     /* the result, 1 or -8; DecodeBuffers */
    DW_EV_FRAME = 106,         /* threshold; 8 int32: TL.x, TL.y, TR.x, TR.y, BL.x, BL.y, BR.x, BR.y */
    DW_EV_GEOMETRY = 113,      /* charsPerLine; number of data lines */
    DW_EV_WIDTH_SEARCH = 114,  /* 1; 0 */
    DW_EV_WIDTH_FOUND = 115,   /* 1; the characters per line found */
    DW_EV_READ_AGAIN =
        116,              /* why (DW_AGAIN_...); halved: image pixels per pixel of the read's image, width: the width,
                                  turned: the turn */
    DW_EV_READ_STEP = 117 /* the step's result; ReadStepRecord */
};

/* Why a read starts again on the same page after the read as asked found no symbol. */
enum {
    DW_AGAIN_WITHOUT_HINTS = 1, /* the given characters per line or resolutions led to no symbol */
    DW_AGAIN_HALVED = 2,        /* the image halved in both directions (2 x 2 pixels averaged) */
    DW_AGAIN_WIDTH = 3,         /* a whole read at one more width of the search (the detail) */
    DW_AGAIN_FRAME = 4,         /* a read of another candidate frame, or of two joined (detail: its number from 1) */
    DW_AGAIN_NEGATIVE = 5,      /* the image with light and dark swapped */
    DW_AGAIN_TURNED = 6,        /* the area around the frame turned (detail: quarter turns, + 4 when mirrored) */
    DW_AGAIN_EVENED = 7         /* the image rescaled between its local ink and paper levels */
};

/* The steps of a read, in the order the page look chooses; each ends with event 117. */
enum {
    DW_STEP_AS_ASKED = 0,    /* the read as asked, with the caller's hints */
    DW_STEP_REFUSED = 8,     /* the page look found no symbol's texture: no further read */
    DW_STEP_HALVED_TWICE = 9 /* the image halved twice (the halved-once step is DW_AGAIN_HALVED) */
    /* the other steps are numbered as their reads' DW_AGAIN_ values */
};

/* Detail of event 117: one step of the read and how it ended. */
typedef struct ReadStepRecord {
    const char *name;   /* the step's name, e.g. "turned" */
    int32_t step;       /* DW_STEP_ or DW_AGAIN_ value */
    int32_t result;     /* the step's result: 1 when it read the symbol, else the furthest failure so far */
    int32_t reads;      /* reads the step made */
    int32_t readsSoFar; /* reads of the whole call, this step's included */
} ReadStepRecord;

/* Reads the one symbol on the page described by the request into its output buffer.
 * Returns 1, or -1, -4, -5, -7, -8, -11, 105, 106, -150, or a frame locator failure. */
DW_API int32_t ReadDotweave(ReadParams *params);

/* Halves the request's image in place in both directions (every second pixel of every
 * second row) and stores the new width, height and bytesPerLine. */
DW_API void DecreaseResolution(ReadParams *params);

#ifdef __cplusplus
}
#endif

#endif
