/* The table of dotweave-pdf.so, the module that renders PDF pages through poppler. */
#ifndef DW_IMAGING_PDF_MODULE_H
#define DW_IMAGING_PDF_MODULE_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "imaging/format_loaders.h"

namespace dw {

struct PdfModule {
    static constexpr const char *kFile = "dotweave-pdf.so";
    static constexpr const char *kEntry = "dotweave_pdf_module";
    static constexpr uint32_t kVersion = 1;

    uint32_t version;
    /* As CountPdfPages and LoadPdf (format_loaders.h), of a file in memory. */
    bool (*countPages)(const uint8_t *data, size_t size, uint32_t *count, std::string *error);
    FormatLoad (*renderPage)(const uint8_t *data, size_t size, uint32_t index, PageImage *out, std::string *error);
};

} // namespace dw

#endif
