#include "tools/output_format.h"

#include "imaging/file_bytes.h"

namespace dw::cli {

/* The image layer's formats that hold a 1-bit symbol without loss, and the pages. */
static const char *const kEncodeOutputs[] = {"png", "tif", "tiff", "bmp", "pcx", "pbm", "pgm", "pdf", "ps"};

bool EncodeOutputKnown(const std::string &path, std::string *error) {
    if (path == "-") return true;
    const std::string ext = FileExtension(path);
    std::string list;
    for (const char *known : kEncodeOutputs) {
        if (ext == known) return true;
        list += std::string(list.empty() ? "." : ", .") + known;
    }
    *error = "cannot write " + path + ": " +
             (ext.empty() ? "no extension" : "." + ext + " is not a format encode writes") + " (use " + list + ")";
    return false;
}

} // namespace dw::cli
