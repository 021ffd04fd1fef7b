/* PDF pages through poppler, as dotweave-pdf.so offers them (pdf_module.h): the file in
 * memory, its pages counted or one rendered in 8-bit grey at kPdfRenderDpi. */
#ifndef DW_IMAGING_PDF_RENDER_H
#define DW_IMAGING_PDF_RENDER_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "imaging/format_loaders.h"

namespace dw {

bool CountPdfPagesWithPoppler(const uint8_t *data, size_t size, uint32_t *count, std::string *error);
FormatLoad RenderPdfPage(const uint8_t *data, size_t size, uint32_t index, PageImage *out, std::string *error);

} // namespace dw

#endif
