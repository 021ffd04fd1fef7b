#pragma once
/* A PDF or PostScript document of several pages, one symbol on each, for a document that
 * is split into parts. Each symbol bitmap lands dot for dot at the page offset, as
 * WriteSymbolPage puts a single symbol. */
#include "print/pdf_surface.h"
#include "tools/page_options.h"

#include <string>

namespace dw::cli {

class PageDocument {
public:
    PageDocument(const std::string &path, PageFormat format, const PageOptions &page, uint16_t dpiX, uint16_t dpiY);
    ~PageDocument();
    PageDocument(const PageDocument &) = delete;
    PageDocument &operator=(const PageDocument &) = delete;

    bool ok() const { return error_.empty(); }
    const std::string &error() const { return error_; }
    /* Puts the bitmap on a page of its own. False with error() when drawing failed. */
    bool AddPage(const MonoBitmap &bitmap);
    /* Writes the document; false with error() when that failed. */
    bool Finish();

private:
    cairo_surface_t *document_ = nullptr;
    cairo_t *context_ = nullptr;
    double x_ = 0, y_ = 0; /* the offset in dots */
    std::string error_;
};

} // namespace dw::cli
