#pragma once
/* A PDF or PostScript document of several pages for a document that is split into parts:
 * on each page one or more symbols, each bitmap dot for dot at whole printer dots, with its
 * caption as text. */
#include "print/pdf_surface.h"
#include "tools/page_options.h"

#include <string>
#include <vector>

namespace dw::cli {

struct PlacedSymbol {
    const MonoBitmap *bitmap = nullptr;
    int32_t x = 0, y = 0; /* the bitmap's top left in printer dots */
    std::string caption;  /* drawn from (x + its white margin, captionY) */
    int32_t captionY = 0;
};

class PageDocument {
public:
    PageDocument(const std::string &path, PageFormat format, Paper paper, uint16_t dpiX, uint16_t dpiY);
    ~PageDocument();
    PageDocument(const PageDocument &) = delete;
    PageDocument &operator=(const PageDocument &) = delete;

    bool ok() const { return error_.empty(); }
    const std::string &error() const { return error_; }
    /* Puts the symbols on a page of their own. False with error() when drawing failed. */
    bool AddPage(const std::vector<PlacedSymbol> &symbols);
    /* Writes the document; false with error() when that failed. */
    bool Finish();

private:
    cairo_surface_t *document_ = nullptr;
    cairo_t *context_ = nullptr;
    uint16_t dpiX_ = 0, dpiY_ = 0;
    std::string error_;
};

} // namespace dw::cli
