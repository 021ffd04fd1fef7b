#include <filesystem>
#include <mutex>
#include <system_error>

#include "imaging/module_loader.h"

namespace dw {

namespace {

namespace fs = std::filesystem;

std::mutex overrideMutex;
std::string overrideDirectory;

/* The fixed folder: a program inside the build tree takes the modules built there, any
 * other the modules installed with it, found from the program's own file the way $ORIGIN
 * is (the kernel names that file, so nothing outside input sets can move it). */
std::string FixedDirectory() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return DOTWEAVE_INSTALLED_MODULE_DIR;
    const fs::path buildTree = fs::weakly_canonical(DOTWEAVE_BUILD_TREE, ec);
    const fs::path relative = program.lexically_relative(buildTree);
    if (!ec && !relative.empty() && *relative.begin() != "..") return DOTWEAVE_BUILD_MODULE_DIR;
    return (program.parent_path() / DOTWEAVE_INSTALLED_MODULE_DIR_FROM_PROGRAM).lexically_normal().string();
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
