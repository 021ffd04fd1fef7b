/* The entry of dotweave-pdf.so. */
#include "imaging/pdf_module.h"
#include "imaging/pdf_render.h"

namespace {

constexpr dw::PdfModule kTable = {dw::PdfModule::kVersion, dw::CountPdfPagesWithPoppler, dw::RenderPdfPage};

} // namespace

// C linkage keeps the name unmangled, so it matches PdfModule::kEntry; kTable is static, so the
// pointer outlives the call.
extern "C" __attribute__((visibility("default"))) const void *dotweave_pdf_module() { return &kTable; }
