#include "imaging/module_loader.h"

#include <dlfcn.h>

#include <cstring>
#include <map>
#include <mutex>

namespace dw {

namespace {

std::mutex loadMutex;
/* The tables loaded so far, by the module's path and entry; the modules stay open. */
std::map<std::string, const void *> loaded;

/* The modules the build options may leave out, and what the build lacks without each. */
struct Optional {
    const char *file;
    bool built;
    const char *lacks;
    const char *option;
};
constexpr Optional kOptional[] = {
    {"dotweave-magick.so", DOTWEAVE_WITH_MAGICK, "image files through GraphicsMagick", "DOTWEAVE_MAGICK"},
    {"dotweave-pdf.so", DOTWEAVE_WITH_PDF, "PDF pages through poppler", "DOTWEAVE_PDF"},
    {"dotweave-cups.so", DOTWEAVE_WITH_PRINT, "printing through CUPS", "DOTWEAVE_PRINT"},
};

/* Whether this build left the module out; *error then says so and names the option. */
bool LeftOut(const char *file, std::string *error) {
    for (const Optional &module : kOptional) {
        if (std::strcmp(module.file, file) == 0 && !module.built) {
            *error = std::string("this dotweave was built without ") + module.lacks + " (" + module.option + "=OFF)";
            return true;
        }
    }
    return false;
}

std::string DlError(const std::string &path) {
    const char *text = dlerror();
    const std::string reason = text != nullptr ? text : "unknown error";
    /* dlerror names the file itself for most failures */
    return reason.compare(0, path.size(), path) == 0 ? reason : path + ": " + reason;
}

} // namespace

const void *LoadModule(const char *file, const char *entry, uint32_t version, std::string *error) {
    if (LeftOut(file, error)) return nullptr;
    const std::string path = ModuleDirectory() + "/" + file;
    const std::string key = path + '\n' + entry;
    std::lock_guard<std::mutex> lock(loadMutex);
    if (const auto found = loaded.find(key); found != loaded.end()) return found->second;
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        *error = DlError(path);
        return nullptr;
    }
    using Entry = const void *(*)();
    const auto table = reinterpret_cast<Entry>(dlsym(handle, entry));
    if (table == nullptr) {
        *error = DlError(path);
        dlclose(handle);
        return nullptr;
    }
    const void *functions = table();
    const uint32_t built = *static_cast<const uint32_t *>(functions);
    if (built != version) {
        *error = path + ": built for version " + std::to_string(built) + " of its interface, not " +
                 std::to_string(version);
        dlclose(handle);
        return nullptr;
    }
    loaded.emplace(key, functions);
    return functions;
}

} // namespace dw
