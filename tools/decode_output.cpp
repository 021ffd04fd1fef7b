/*
 * Turns the text after -o into a destination by trying its cases in order: standard output,
 * nothing given, a folder that exists, a path ending in a slash, and last a file path. Folders are
 * created only in the trailing-slash case.
 */
#include "tools/decode_output.h"

#include "document/file_name.h"

#include <filesystem>
#include <sys/stat.h>

namespace dw::cli {
namespace {

// stat follows symbolic links, so a link to a folder counts as one.
bool IsFolder(const std::string &path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

/* "out/" and "out" are one folder: the messages join it to a name with one slash. */
std::string FolderName(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

} // namespace

bool ResolveDecodeOutput(const std::string &output, DecodeOutput *target, std::string *error) {
    *target = DecodeOutput{};
    if (output == "-") return target->standardOutput = true;
    if (output.empty()) return true;
    if (IsFolder(output)) return target->directory = FolderName(output), true;
    // The empty string has returned above, so back() has a character to read.
    if (output.back() == '/') {
        std::error_code failure;
        std::filesystem::create_directories(output, failure);
        if (failure) return *error = "cannot create the folder " + output + ": " + failure.message(), false;
        target->directory = FolderName(output);
        return true;
    }
    const size_t slash = output.find_last_of('/');
    // "out/a.bin" splits into "out" and "a.bin", "a.bin" into "." and "a.bin", and "/a.bin" into
    // "/" and "a.bin".
    target->directory = slash == std::string::npos ? "." : slash == 0 ? "/" : output.substr(0, slash);
    target->fileName = output.substr(slash == std::string::npos ? 0 : slash + 1);
    if (!IsFolder(target->directory))
        return *error = "cannot write " + output + ": the folder " + target->directory + " does not exist (-o " +
                        target->directory + "/ creates it)",
               false;
    if (!IsPlainFileName(target->fileName))
        return *error = "cannot write " + output +
                        ": a document's file name is 1 to 64 bytes without '\\\\', ':' "
                        "or control characters",
               false;
    return true;
}

} // namespace dw::cli
