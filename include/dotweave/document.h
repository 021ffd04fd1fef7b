/* Dotweave's document library, libdotweave: whole documents on sheets of symbols and back.
 * Every function is safe to call from several threads at once; nothing is kept between
 * calls but what the caller's handles hold. */
#ifndef DOTWEAVE_DOCUMENT_H
#define DOTWEAVE_DOCUMENT_H

#include "dotweave/dotweave.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Results of a document beyond those of dotweave.h. */
enum {
    DW_ERR_PARTS_MISSING = -30,  /* parts of a document in parts were not read */
    DW_ERR_OTHER_DOCUMENT = -31, /* the symbols belong to more than one document */
    DW_ERR_WRITE = -32,          /* an output file could not be written (none is left) */
    DW_ERR_PART_TRAILER = -33,   /* a part whose description of its document does not hold together */
    DW_ERR_PART_FILE = -34,      /* a part file that is damaged, cut short, or of an unknown format */
    DW_ERR_NOT_DOCUMENT = -35    /* the symbols read, but hold bare bytes rather than a document */
};

/* The library's version, "MAJOR.MINOR.PATCH", the same as the command's and the package's. */
DW_API const char *dw_version(void);

/* What a result means, in plain words, followed by what to do about it where there is
 * something to do: "no symbol found on the page; scan the whole symbol ...". Never null;
 * a code the library does not know is an "unexpected failure". The text is constant. */
DW_API const char *dw_result_text(int32_t code);

/* ---- Progress, cancellation, passwords ---------------------------------------------- */

enum { DW_STAGE_DRAWING = 1, DW_STAGE_READING = 2 };

/* Told after each symbol drawn (DW_STAGE_DRAWING) or page read (DW_STAGE_READING): `done`
 * of `total`. Answers 1 to go on, 0 to cancel (the call then fails with DW_ERR_CANCELLED).
 * Pages are read on worker threads: the calls come from them, one at a time. */
typedef int32_t (*dw_progress_fn)(void *user, int32_t stage, uint32_t done, uint32_t total);

/* Asked for the password of an encrypted document, attempt 1, 2 or 3 (after a wrong one).
 * Copies at most `size` bytes, none of them zero, into `buffer` and answers their number
 * (1 or more); any other answer gives up (DW_ERR_CANCELLED). The library wipes the buffer
 * afterwards. */
typedef int32_t (*dw_password_fn)(void *user, int32_t attempt, char *buffer, uint32_t size);

/* The longest password, in bytes. */
#define DW_MAX_PASSWORD 1024u

/* ---- Writing: a document onto sheets ---------------------------------------------------- */

typedef enum { DW_PAPER_A4 = 0, DW_PAPER_LETTER = 1 } dw_paper;
typedef enum { DW_FORMAT_PDF = 0, DW_FORMAT_POSTSCRIPT = 1, DW_FORMAT_TIFF = 2, DW_FORMAT_IMAGES = 3 } dw_format;

typedef struct dw_write_options dw_write_options;
typedef struct dw_sheets dw_sheets;

/* Options as the command's defaults: A4, margins of 0.5 in, 600 dpi print, 300 dpi scan,
 * the near-square symbol, error correction level 20, compressed, no password. Without
 * dw_write_options_set_resolutions, a small document gets the cells of a coarser scan while
 * its symbol stays within a quarter of the printable area. Null when out of memory. */
DW_API dw_write_options *dw_write_options_new(void);
DW_API void dw_write_options_free(dw_write_options *options);
/* Each answers DW_OK, or DW_ERR_BAD_REQUEST for a value out of range (left as it was). */
DW_API int32_t dw_write_options_set_paper(dw_write_options *options, dw_paper paper);
/* The offsets of the first symbol, kept as margins on all four sides: 1/100 inch, 0..2000. */
DW_API int32_t dw_write_options_set_margins(dw_write_options *options, uint16_t left, uint16_t top);
/* The print resolution (across, down) and the resolution the sheets will be scanned at. */
DW_API int32_t dw_write_options_set_resolutions(dw_write_options *options, uint16_t print_x, uint16_t print_y,
                                                uint16_t scan);
/* The symbol's size: width and height in 1/100 inch, or characters per line (4..84, a
 * multiple of 4); 0 for any of them leaves it free. compact_cells: the compact cell table. */
DW_API int32_t dw_write_options_set_symbol(dw_write_options *options, uint16_t width, uint16_t height,
                                           uint16_t chars_per_line, int32_t compact_cells);
/* The least error correction level, 0..100 (percent of the data, as the command's -e). */
DW_API int32_t dw_write_options_set_error_correction(dw_write_options *options, uint32_t level);
DW_API int32_t dw_write_options_set_compression(dw_write_options *options, int32_t compress);
/* A password of 1..DW_MAX_PASSWORD bytes, none of them zero, encrypts the document; null
 * removes it. The options keep a copy, wiped when replaced or freed. */
DW_API int32_t dw_write_options_set_password(dw_write_options *options, const char *password, uint32_t length);

/* The sheets of a document of `length` bytes (at most DW_MAX_PAYLOAD) stored under `name`
 * (1 to 64 bytes of UTF-8 without separators or control characters): one symbol, or parts
 * as many to a sheet as fit, each with its caption. Null with *result set on failure. */
DW_API dw_sheets *dw_write_document(const uint8_t *bytes, uint32_t length, const char *name,
                                    const dw_write_options *options, dw_progress_fn progress, void *user,
                                    int32_t *result);
DW_API void dw_sheets_free(dw_sheets *sheets);
/* How many sheets; how many symbols they hold (1, or the number of parts). */
DW_API uint32_t dw_sheets_count(const dw_sheets *sheets);
DW_API uint32_t dw_sheets_symbols(const dw_sheets *sheets);
/* Sheet `index` (from 0) as a 1-bit bitmap of the whole sheet at the print resolution
 * (0 black, 1 white, as MonoBitmap), the symbols and captions placed. The caller owns
 * *bitmap and frees it with dw_bitmap_free. */
DW_API int32_t dw_sheets_bitmap(const dw_sheets *sheets, uint32_t index, MonoBitmap **bitmap);
DW_API void dw_bitmap_free(MonoBitmap *bitmap);
/* Writes the sheets: a PDF or PostScript file (print it at actual size), one multi-page
 * TIFF (CCITT G4), or numbered images "PATH-1.png", "PATH-2.png", ... (the format of the
 * extension, a number before it). DW_OK, or a failure after which nothing is left. */
DW_API int32_t dw_sheets_write(const dw_sheets *sheets, const char *path, dw_format format);

/* ---- Reading: page images back into the document --------------------------------------- */

typedef struct dw_reader dw_reader;

DW_API dw_reader *dw_reader_new(void);
DW_API void dw_reader_free(dw_reader *reader);
/* A page as 8-bit grey (0 black, 255 white) or 1-bit (MonoBitmap's order, 0 black), rows
 * `stride` bytes apart, and its resolution (0: not known). The reader copies it. DW_OK;
 * DW_ERR_BAD_REQUEST for a page over the image limits or not matching its buffer. */
DW_API int32_t dw_reader_add_grey(dw_reader *reader, const uint8_t *pixels, int32_t width, int32_t height,
                                  int32_t stride, uint32_t dpi);
DW_API int32_t dw_reader_add_mono(dw_reader *reader, const uint8_t *bits, int32_t width, int32_t height,
                                  int32_t stride, uint32_t dpi);
/* Every page of an image file: PNG, TIFF (each page), JPEG, PNM, PDF (each page at 600 dpi)
 * and whatever else the imaging layer loads. DW_OK, or DW_ERR_IMAGE. */
DW_API int32_t dw_reader_add_file(dw_reader *reader, const char *path);
DW_API void dw_reader_set_progress(dw_reader *reader, dw_progress_fn progress, void *user);
DW_API void dw_reader_set_password(dw_reader *reader, dw_password_fn password, void *user);
/* Reads every page and puts the document together. DW_OK: the name and bytes below are
 * the document's. DW_ERR_PARTS_MISSING: dw_reader_missing tells which; DW_NO_FRAME and
 * the reader's failures: no page held a symbol that read; DW_ERR_CHECK_VALUE: three wrong
 * passwords; DW_ERR_CANCELLED. */
DW_API int32_t dw_reader_read(dw_reader *reader);
/* After DW_OK: the stored name (nul-terminated) and the bytes, valid until the reader is
 * freed or reads again. */
DW_API const char *dw_reader_name(const dw_reader *reader);
DW_API const uint8_t *dw_reader_bytes(const dw_reader *reader, uint32_t *length);
/* After DW_ERR_PARTS_MISSING: the number of parts, and the missing part numbers (from 1)
 * in `parts`, at most `size` of them; answers how many are missing. */
DW_API uint32_t dw_reader_missing(const dw_reader *reader, uint32_t *count, uint32_t *parts, uint32_t size);

/* ---- Since 0.3: a document written safely; every symbol of the pages -------------------- */

/* Writes `length` bytes as the file `name` (a stored name: 1 to 64 bytes of UTF-8 without
 * separators or control characters) directly inside `folder`, mode 0600, through a temporary
 * file renamed into place: a link of that name is replaced, never followed, and a failed
 * write leaves nothing. An existing entry of that name is kept unless `overwrite`. DW_OK;
 * DW_ERR_BAD_REQUEST for a name that is not plain or a missing argument; DW_ERR_WRITE
 * otherwise, with the system's errno in *error_number when given (EEXIST: the name is
 * taken, ENOENT: no such folder). */
DW_API int32_t dw_save_document(const char *folder, const char *name, const uint8_t *bytes, uint32_t length,
                                int32_t overwrite, int32_t *error_number);

/* After DW_OK: the number of symbols the document was put together from, 1 for a document
 * in one symbol; 0 before a read that succeeded. */
DW_API uint32_t dw_reader_parts(const dw_reader *reader);

/* One symbol found on a page. */
typedef struct dw_symbol {
    int32_t corners[8];      /* the frame's corners in the page's pixels: top left x, y, top right,
                                bottom right, bottom left (the page as given, before any turn) */
    uint32_t page;           /* the page it is on, from 0 in the order the pages were added */
    uint16_t chars_per_line; /* the symbol's width */
    uint16_t part, parts;    /* its part number (from 1) and the count; 0 and 0 for a whole document */
    uint32_t length;         /* the payload's bytes */
    const uint8_t *payload;  /* valid until the reader is freed or reads again */
} dw_symbol;

/* Reads every symbol of every page on its own (the pages in parallel, progress and
 * cancelling as dw_reader_read), without putting a document together. DW_OK when one
 * symbol read at least; else the first page's failure, or DW_ERR_CANCELLED. */
DW_API int32_t dw_reader_read_symbols(dw_reader *reader);
/* After dw_reader_read_symbols: how many symbols read, in the order of the pages. */
DW_API uint32_t dw_reader_symbol_count(const dw_reader *reader);
/* Symbol `index` (from 0) into *symbol. DW_OK, or DW_ERR_BAD_REQUEST past the count. */
DW_API int32_t dw_reader_symbol(const dw_reader *reader, uint32_t index, dw_symbol *symbol);
/* ---- The split read: pages read anywhere, documents put together in one place --------- */

/* Reads every page (and part file) the reader holds and writes what each symbol holds as a
 * part file into `folder`, which must exist, without putting any document together: the
 * files `dotweave decode --parts-out` writes, one a symbol, named by document id and part
 * number, each written whole or not at all. *written, when given, gets how many. DW_OK when
 * any symbol was written; DW_ERR_WRITE a part file could not be written; DW_NO_FRAME and
 * the reader's failures: no page held a symbol that read; DW_ERR_CANCELLED. */
DW_API int32_t dw_reader_write_parts(dw_reader *reader, const char *folder, uint32_t *written);
/* Adds the part file at `path`, or every *.dwpart file of the folder `path`, as symbols
 * already read: dw_reader_read then puts the document together from them and the pages
 * alike. DW_OK; DW_ERR_PART_FILE for a file that is damaged, cut short or of an unknown
 * format (none of the folder's files is added then); DW_ERR_BAD_REQUEST no such file or
 * folder. */
DW_API int32_t dw_reader_add_parts(dw_reader *reader, const char *path);

/* ---- Many documents: a stack of pages or part files of several documents -------------- */

/* Reads every page and part file the reader holds and sorts their symbols by the document
 * they belong to (a document in parts by its id and hash, a single symbol by its content:
 * repeats and copies are one), then unpacks every whole document, asking the password
 * callback for each encrypted one. *found, when given, gets the number of documents, in
 * the order their first symbol was read. DW_OK when every document is whole and unpacked;
 * else the result of the first that is not (DW_ERR_PARTS_MISSING, DW_ERR_CHECK_VALUE, ...);
 * DW_NO_FRAME and the reader's failures when no page held a symbol; DW_ERR_CANCELLED. */
DW_API int32_t dw_reader_read_documents(dw_reader *reader, uint32_t *found);
/* After dw_reader_read_documents: document `index` (from 0). Its result, DW_OK when it was
 * read whole (then *bytes and *length are its bytes); *name its stored name, "" while the
 * parts that hold it are missing. DW_ERR_BAD_REQUEST for an index past the documents. The
 * pointers are valid until the reader is freed or reads again. */
DW_API int32_t dw_reader_document(const dw_reader *reader, uint32_t index, const char **name, const uint8_t **bytes,
                                  uint32_t *length);
/* After dw_reader_read_documents: document `index`'s number of parts (0 for a single
 * symbol) and its missing part numbers, at most `size` of them; answers how many are missing. */
DW_API uint32_t dw_reader_document_missing(const dw_reader *reader, uint32_t index, uint32_t *count, uint32_t *parts,
                                           uint32_t size);

#ifdef __cplusplus
}
#endif

#endif
