#pragma once
/* A packed document that one symbol of the sheet cannot hold, written as parts: numbered
 * image files (OUT-1.png, OUT-2.png, ...) or one page a part in a PDF or PostScript file. */
#include "tools/encode_options.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dw::cli {

/* True when the symbol encode would make of today's near-square choice does not fit the
 * printable area of the sheet, or no such symbol holds the payload at all. */
bool NeedsSheetSizing(const std::vector<uint8_t> &payload, const EncodeOptions &options);

/* OUT with "-K" put before its extension: "doc.png", 2 gives "doc-2.png". */
std::string NumberedPath(const std::string &path, uint32_t number);

/* Sizes symbols to the sheet, splits the packed document into as many as it needs (none
 * when one of the sheet's largest symbols holds it) and writes them. Returns an exit code;
 * reports the parts on stderr, or as JSON on stdout. */
int WriteSheetSizedDocument(const std::vector<uint8_t> &whole, const EncodeOptions &options,
                            const std::string &output, bool json);

} // namespace dw::cli
