/* Dotweave: a document stored on paper as one dense two-dimensional symbol.
 * Types and result codes shared by the writer, reader and frame locator libraries. */
#ifndef DOTWEAVE_DOTWEAVE_H
#define DOTWEAVE_DOTWEAVE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(DOTWEAVE_BUILDING)
#define DW_API __attribute__((visibility("default")))
#else
#define DW_API
#endif

/* Every export returns one of these. Negative values are errors, 1 is success,
 * the other positive values are special but normal outcomes. */
enum {
    DW_OK = 1,
    DW_NO_GAIN = 0,              /* payload left uncompressed */
    DW_NOT_COMPRESSED = 2,       /* not a compressed block */
    DW_ERR_MEMORY = -1,          /* work area not available, or a codec decode failed */
    DW_ERR_SERIOUS = -3,         /* serious reading error (application text only) */
    DW_ERR_HEADER_CRC = -4,      /* symbol header CRC failed */
    DW_ERR_BAD_REQUEST = -5,     /* bad argument or request */
    DW_ERR_DECOMPRESS = -6,      /* decompressor failed */
    DW_ERR_CANCELLED = -7,       /* cancelled by the progress callback */
    DW_ERR_DATA_CRC = -8,        /* payload CRC failed after correction */
    DW_ERR_FRAMING = -9,         /* framing failed (application text only) */
    DW_ERR_CHECK_VALUE = -10,    /* wrong password or altered data */
    DW_ERR_IMAGE = -11,          /* image not readable */
    DW_ERR_STEEP_VIEW = -12,     /* a frame was found, seen at too steep an angle to read */
    DW_ERR_BLURRED = -13,        /* a frame was found, its cells too blurred to read */
    DW_ERR_RESOLUTION = -21,     /* unsupported pair of scan and print resolution */
    DW_ERR_CHARS_PER_LINE = -22, /* characters per line not 4..84 or not a multiple of 4 */
    DW_ERR_TOO_LONG = -24,       /* payload too long */
    DW_ERR_DRAWING = -25,        /* a drawing resource cannot be created or attached */
    DW_ERR_BITMAP = -26,         /* bitmap not monochrome of exactly the required size */
    DW_ERR_TOO_WIDE = -27,       /* bitmap wider than the printable area */
    DW_ERR_TOO_HIGH = -28,       /* bitmap higher than the printable area */
    DW_NO_FRAME = 105,           /* the frame locator found no candidate */
    DW_NO_SYMBOL = 106, /* no symbol on the page: what the locator found has the texture of text or pictures */
    DW_ERR_NO_CHARS_PER_LINE = -150,
    DW_ERR_FRAMER_MEMORY = -703 /* the frame locator ran out of memory */
};

/* Largest payload the writer accepts, and the reader's fixed sampling buffer size. */
#define DW_MAX_PAYLOAD 327680u

/* Progress report: event code (per sender), value, and a detail that is an integer
 * or the address of a record. Any answer other than 1 asks the writer to stop. */
typedef int32_t (*ProgressCallback)(int32_t event, int32_t value, intptr_t detail);

/* A device-dependent monochrome bitmap: row 0 at the top, most significant bit
 * first, 1 = white, 0 = black. */
typedef struct MonoBitmap {
    int32_t type; /* 0 for a bitmap */
    int32_t width, height;
    int32_t bytesPerLine; /* at least (width + 7) / 8 */
    uint16_t planes, bitsPerPixel;
    uint8_t *bits;
} MonoBitmap;

#ifdef __cplusplus
}
#endif

#endif
