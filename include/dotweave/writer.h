/* The symbol writer library, libdwwr32n: sizes a symbol for a printer and a scanner,
 * renders a payload into a framed monochrome bitmap and puts it on a printer page. */
#ifndef DOTWEAVE_WRITER_H
#define DOTWEAVE_WRITER_H

#include "dotweave/dotweave.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The writer's request and result record, owned by the caller. */
typedef struct GridParams {
    uint16_t scanResolution;        /* dpi; 0 means 300, 204 selects fax mode */
    uint16_t printResolutionX;      /* dpi */
    uint16_t printResolutionY;      /* dpi */
    uint16_t requestedWidth;        /* 1/100 inch; 0 = not given */
    uint16_t requestedHeight;       /* 1/100 inch; 0 = not given */
    uint16_t requestedCharsPerLine; /* 0 = not given, else 4..84 and a multiple of 4 */
    uint16_t printLeft;             /* page offset for PrintGrid, 1/100 inch */
    uint16_t printTop;
    const uint8_t *data;       /* payload, read by FillGrid */
    uint32_t dataLength;       /* at most 327680, 81920 in fax mode */
    ProgressCallback progress; /* may be null */
    uint32_t flags;            /* bit 0: with a width, take the height from requestedHeight too */
    uint32_t minEccLevel;      /* lowest acceptable error-correction level, percent */
    /* results */
    uint16_t symbolWidth; /* 1/100 inch, cells only */
    uint16_t symbolHeight;
    uint16_t charsPerLine;
    uint16_t lines;    /* data lines, a multiple of 24 */
    uint16_t eccLevel; /* percent reached */
    uint16_t codewordLength;
    uint16_t checkBytes;
    /* FillGrid only: when not 0, dots per cell in both directions. Every geometry
     * computation clears it, so set it after the last GetGridParam. */
    uint16_t dotsPerCell;
    uint16_t cellTable; /* 1 = compact cell table */
} GridParams;

#define DW_FLAG_HEIGHT_FIXED 1u

/* Characters per line times lines of the smallest symbol the frame locator finds on a
 * scan (4 x 48 or 8 x 24). GetGridParam makes a smaller one (4 x 24) only when both the
 * width and the height are fixed. */
#define DW_SMALLEST_FOUND_SYMBOL 192u

/* A printer page in device pixels. */
typedef struct PrintSurface {
    int32_t horzRes, vertRes; /* printable width and height */
    void *user;
    /* Copies `rows` rows of a 1-bit band (MonoBitmap convention) to (x, y); 1 = done. */
    int32_t (*blitRows)(void *user, int32_t x, int32_t y, const MonoBitmap *band, int32_t rows);
} PrintSurface;

/* Sizes the symbol for the record's payload; the bitmap size goes to the optional outputs. */
DW_API int32_t GetGridParam(GridParams *params, uint16_t *bitmapWidth, uint16_t *bitmapHeight);
/* The printed size of the framed symbol in 1/100 inch. */
DW_API int32_t GetGridSize(GridParams *params, uint16_t *width, uint16_t *height);
/* The largest payload for the requested width and height, less 40 bytes. Returns 1. */
DW_API int32_t GetDataLength(GridParams *params, int32_t *maxLength);
/* Renders the payload into the caller's bitmap of exactly the size GetGridParam gave. */
DW_API int32_t FillGrid(GridParams *params, MonoBitmap *bitmap);
/* Copies a FillGrid bitmap to a printer page at (printLeft, printTop), in bands. */
DW_API int32_t PrintGrid(GridParams *params, PrintSurface *surface, const MonoBitmap *bitmap);

#ifdef __cplusplus
}
#endif

#endif
