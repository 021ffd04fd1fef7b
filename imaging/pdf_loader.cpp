/* PDF pages for the file layer, rendered by dotweave-pdf.so, which is loaded for the first
 * PDF file met. */
#include "imaging/format_loaders.h"
#include "imaging/module_loader.h"
#include "imaging/pdf_module.h"

namespace dw {

namespace {

/* The module and the whole file, or null with *error. */
const PdfModule *Prepare(ImageBytes &bytes, const uint8_t **data, size_t *size, std::string *error) {
    std::string why;
    const PdfModule *module = LoadModuleTable<PdfModule>(&why);
    if (module == nullptr) {
        *error = "cannot read PDF files: " + why;
        return nullptr;
    }
    return bytes.Whole(data, size, error) ? module : nullptr;
}

} // namespace

bool CountPdfPages(ImageBytes &bytes, uint32_t *count, std::string *error) {
    const uint8_t *data = nullptr;
    size_t size = 0;
    const PdfModule *module = Prepare(bytes, &data, &size, error);
    return module != nullptr && module->countPages(data, size, count, error);
}

FormatLoad LoadPdf(ImageBytes &bytes, uint32_t index, PageImage *out, std::string *error) {
    const uint8_t *data = nullptr;
    size_t size = 0;
    const PdfModule *module = Prepare(bytes, &data, &size, error);
    return module != nullptr ? module->renderPage(data, size, index, out, error) : FormatLoad::kBroken;
}

} // namespace dw
