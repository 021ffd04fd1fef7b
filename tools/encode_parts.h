#pragma once
/* A packed document that one symbol of the sheet cannot hold, written as parts: numbered
 * image files (OUT-1.png, OUT-2.png, ...), one multi-page TIFF, or the pages of a PDF or
 * PostScript file with as many symbols on each as fit; every part with its caption. */
#include "sheets/sheet_plan.h"
#include "tools/encode_options.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dw::cli {

/* Splits the packed document as the plan says and writes the parts; `name` is the stored
 * file name the captions show. Returns an exit code; reports the parts on stderr, or as
 * JSON on stdout. */
int WriteDocumentParts(const std::vector<uint8_t> &whole, const sheets::SheetPlan &plan, const EncodeOptions &options,
                       const std::string &output, const std::string &name, bool json);

} // namespace dw::cli
