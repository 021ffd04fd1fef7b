#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <system_error>

#include "imaging/module_loader.h"

namespace dw {

namespace {

namespace fs = std::filesystem;

std::mutex overrideMutex;
std::string overrideDirectory;

/* The file that holds this code: the program, or libdotweave when another program (a
 * Python interpreter, a C program) uses the library. The loader names that file, so nothing
 * outside input sets can move it. */
fs::path CodeFile() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&ModuleDirectory), &info) != 0 && info.dli_fname != nullptr &&
        info.dli_fname[0] == '/')
        return info.dli_fname;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : program;
}

/* The fixed folder: code inside the build tree takes the modules built there, any other the
 * modules installed with it, found from its own file the way $ORIGIN is: from a program in
 * bin/ through the path between bin/ and the modules, from a library in lib/ in the folder
 * beside it, else the folder the install put them in. */
std::string FixedDirectory() {
    const fs::path code = CodeFile();
    if (code.empty()) return DOTWEAVE_INSTALLED_MODULE_DIR;
    std::error_code ec;
    const fs::path buildTree = fs::weakly_canonical(DOTWEAVE_BUILD_TREE, ec);
    const fs::path relative = fs::weakly_canonical(code, ec).lexically_relative(buildTree);
    if (!ec && !relative.empty() && *relative.begin() != "..") return DOTWEAVE_BUILD_MODULE_DIR;
    for (const fs::path &candidate : {code.parent_path() / DOTWEAVE_INSTALLED_MODULE_DIR_FROM_PROGRAM,
                                      code.parent_path() / "dotweave"}) {
        if (fs::is_directory(candidate, ec)) return candidate.lexically_normal().string();
    }
    return DOTWEAVE_INSTALLED_MODULE_DIR;
}

} // namespace

std::string ModuleDirectory() {
    {
        std::lock_guard<std::mutex> lock(overrideMutex);
        if (!overrideDirectory.empty()) return overrideDirectory;
    }
    static const std::string fixed = FixedDirectory();
    return fixed;
}

void SetModuleDirectoryForTests(const std::string &directory) {
    std::lock_guard<std::mutex> lock(overrideMutex);
    overrideDirectory = directory;
}

} // namespace dw
