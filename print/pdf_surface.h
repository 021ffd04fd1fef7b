#pragma once
#include "dotweave/writer.h"
#include "print/paper.h"
#include "support/output_file.h"

#include <cstdint>
#include <string>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace dw {

enum class PageFormat { Pdf, PostScript };

/* A sheet in points (1/72 inch). */
struct SheetSize {
    double widthPt = 0, heightPt = 0;
};

/* The file a document is written to, and what its first failed write said. */
struct FileSink {
    OutputFile file;
    std::string error;
};

/* The nominal size of a paper. */
SheetSize SheetSizeOf(Paper paper);

/* The sheet's size in whole device dots of the resolution. */
void SheetDots(SheetSize sheet, uint16_t dpiX, uint16_t dpiY, int32_t *width, int32_t *height);

/* A PDF or PostScript document whose pages behave as printer pages at dpiX × dpiY: the
 * printable area is the whole sheet in device dots, and every bitmap pixel, whether
 * PrintGrid sends it in bands or a whole bitmap is placed, becomes exactly one dot of that
 * resolution. Black pixels are drawn as image masks on the white sheet; white pixels leave
 * the sheet as it is. */
class PageSurface {
public:
    PageSurface(const std::string &path, PageFormat format, Paper paper, uint16_t dpiX, uint16_t dpiY);
    /* A sheet of the given size: a printer's own idea of a paper, to the hundredth of a
     * millimetre, so that no filter centres the page on it by a fraction of a dot. */
    PageSurface(const std::string &path, PageFormat format, SheetSize sheet, uint16_t dpiX, uint16_t dpiY);
    ~PageSurface();
    PageSurface(const PageSurface &) = delete;
    PageSurface &operator=(const PageSurface &) = delete;

    /* False when the document could not be started; error() says why. */
    bool ok() const { return error_.empty(); }
    const std::string &error() const { return error_; }
    /* The page for PrintGrid, usable until Finish. */
    PrintSurface *surface() { return &surface_; }
    /* Draws the bitmap with its top left at (x, y) dots on the current page. */
    bool PlaceBitmap(const MonoBitmap &bitmap, int32_t x, int32_t y);
    /* For drawing text and lines on the current page, in user units of one device dot;
     * null once finished or when the document could not be started. */
    cairo_t *context() { return context_; }
    /* Ends the current page; what is drawn next goes on a new one. False with error(). */
    bool EndPage();
    /* Writes the pages and gives the file its name; false (with error()) when that failed.
     * Until then the document is a temporary beside it, removed on failure. */
    bool Finish();

private:
    static int32_t BlitRows(void *user, int32_t x, int32_t y, const MonoBitmap *band, int32_t rows);
    bool Draw(const MonoBitmap &bitmap, int32_t rows, int32_t x, int32_t y);
    /* "cannot write PATH: why", from the file's first failed write */
    std::string WriteError() const;
    void Close();

    std::string path_;
    FileSink sink_; /* cairo writes the document through it */
    cairo_surface_t *document_ = nullptr;
    cairo_t *context_ = nullptr;
    PrintSurface surface_;
    std::string error_;
};

} // namespace dw
