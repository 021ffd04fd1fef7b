#include "imaging/module_loader.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace dw {

namespace {

std::mutex loadMutex;
// The tables loaded so far, by the module's path and entry; the modules stay open.
std::map<std::string, const void *> loaded;

std::string DlError(const std::string &path)
{
    const char *text = dlerror();
    const std::string reason = text != nullptr ? text : "unknown error";
    // dlerror names the file itself for most failures
    return reason.compare(0, path.size(), path) == 0 ? reason : path + ": " + reason;
}

} // namespace

const void *LoadModule(const char *file, const char *entry, uint32_t version, std::string *error)
{
    const std::string path = ModuleDirectory() + "/" + file;
    const std::string key = path + '\n' + entry;
    std::lock_guard<std::mutex> lock(loadMutex);
    if (const auto found = loaded.find(key); found != loaded.end())
        return found->second;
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
