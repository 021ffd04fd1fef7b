#pragma once
/* The names of the files a document in parts goes to. */
#include <cstdint>
#include <string>

namespace dw::sheets {

/* OUT with "-K" put before its extension: "doc.png", 2 gives "doc-2.png". */
std::string NumberedPath(const std::string &path, uint32_t number);

/* True for the outputs that hold all parts in one file: .tif and .tiff. */
bool IsMultiPagePath(const std::string &path);

} // namespace dw::sheets
