/*
 * Forwards decoding, encoding and RGB writing to the function table of the GraphicsMagick module.
 * Each call asks LoadModuleTable for the table, which loads the module once and then returns the
 * same pointer, and fails with a message when there is none.
 */
#include "imaging/magick_calls.h"

#include "imaging/file_bytes.h"
#include "imaging/magick_module.h"
#include "imaging/module_loader.h"
#include "support/output_file.h"

#include <cctype>

namespace dw {

namespace {

/* The module, or null with *error; `what` (when given) says what cannot be done without it. */
const MagickModule *Module(const std::string &what, std::string *error) {
    std::string why;
    const MagickModule *module = LoadModuleTable<MagickModule>(&why);
    if (module == nullptr) *error = what.empty() ? why : "cannot " + what + ": " + why;
    return module;
}

} // namespace

LoadFailure MagickDecode(const uint8_t *data, size_t size, const std::string &hint, uint32_t index,
                         const std::string &what, PageImage *out, std::string *error) {
    const MagickModule *module = Module("read " + what, error);
    // A module that cannot be loaded is reported as kNotImage; only the text tells it from a bad
    // file.
    return module != nullptr ? module->decode(data, size, hint, index, out, error) : LoadFailure::kNotImage;
}

bool MagickEncode(const PageImage &page, const std::string &magick, std::vector<uint8_t> *file, std::string *error) {
    const MagickModule *module = Module("", error);
    return module != nullptr && module->encode(page, magick, file, error);
}

bool MagickWriteRgb(const std::string &path, int32_t width, int32_t height, const uint8_t *rgb, std::string *error) {
    const MagickModule *module = Module("", error);
    if (module == nullptr) return false;
    if (path == "-") return module->writeRgb(path, width, height, rgb, error);
    /* GraphicsMagick writes the temporary by name, told the format the target's extension names */
    OutputFile file;
    // Our own handle is closed before the library opens the temporary by name; Commit comes only
    // after a successful write.
    if (!file.Open(path, 0666, error) || !file.Close(error)) return false;
    std::string format = FileExtension(path);
    for (char &c : format) c = char(std::toupper(static_cast<unsigned char>(c)));
    // The temporary's name need not end in the target's extension, so for "out.png" the prefix
    // "PNG:" states the format. Writing straight to path needs none.
    const std::string at = file.path() == path || format.empty() ? file.path() : format + ":" + file.path();
    if (!module->writeRgb(at, width, height, rgb, error) || !file.Commit(error)) return false;
    file.Forget();
    return true;
}

} // namespace dw
