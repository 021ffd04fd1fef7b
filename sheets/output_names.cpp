/*
 * Derives output names and file kinds from the text of a path alone.
 */
#include "sheets/output_names.h"

#include "imaging/file_bytes.h"

namespace dw::sheets {

std::string NumberedPath(const std::string &path, uint32_t number) {
    const size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // Without a slash, slash + 1 wraps to 0, so a leading dot is no extension there either: ".png"
    // gives ".png-2".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        dot = path.size();
    return path.substr(0, dot) + "-" + std::to_string(number) + path.substr(dot);
}

bool IsMultiPagePath(const std::string &path) {
    const std::string ext = FileExtension(path);
    return ext == "tif" || ext == "tiff";
}

} // namespace dw::sheets
