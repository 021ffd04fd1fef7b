/*
 * Moves whole byte buffers between memory and a named file or, for "-", the standard streams.
 * Reading fills the caller's vector chunk by chunk up to a cap, then tells an exact fit from an
 * input that goes on, and an ordinary end from a read error. Writing hands named files to
 * WriteWholeFile and deals with standard output itself, whose failures StandardOutputFailure puts
 * into words.
 */
#include "imaging/file_bytes.h"

#include "support/output_file.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <cstdio>
#include <cstring>
#include <stdio_ext.h>
#include <memory>

namespace dw {

namespace {

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};

std::string Describe(const std::string &path) { return path == "-" ? std::string("standard input") : path; }

} // namespace

FileRead ReadFileBytes(const std::string &path, size_t maxBytes, std::vector<uint8_t> *bytes, std::string *error) {
    bytes->clear();
    // Stays empty for standard input, so that stdin is not closed on return.
    std::unique_ptr<std::FILE, FileCloser> owned;
    std::FILE *file = stdin;
    if (path != "-") {
        owned.reset(std::fopen(path.c_str(), "rb"));
        if (!owned) {
            *error = "cannot open " + path + ": " + std::strerror(errno);
            return FileRead::kFailed;
        }
        file = owned.get();
    }
    struct stat st {};
    // The size is only a hint that saves regrowing; the loop below decides how much is read.
    if (fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        bytes->reserve(std::min(size_t(st.st_size), maxBytes));
    uint8_t chunk[65536];
    size_t got;
    while (bytes->size() < maxBytes &&
           (got = std::fread(chunk, 1, std::min(sizeof chunk, maxBytes - bytes->size()), file)) > 0) {
        // Left to itself, insert could grow the vector past maxBytes. With 65536 bytes held and
        // full, the next full chunk reserves 131072, or maxBytes if that is less.
        if (bytes->size() + got > bytes->capacity()) /* doubling, never past the cap */
            bytes->reserve(std::min(std::max(2 * bytes->capacity(), bytes->size() + got), maxBytes));
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    // An input of exactly maxBytes is allowed, so one more byte must be asked for to tell it from
    // a longer one.
    if (bytes->size() == maxBytes && std::fgetc(file) != EOF) {
        bytes->clear();
        bytes->shrink_to_fit();
        *error = (path == "-" ? std::string("standard input") : path) + " is larger than " +
                 std::to_string(maxBytes) + " bytes";
        return FileRead::kTooLarge;
    }
    // fread and fgetc stop alike at the end and on an error; only ferror tells them apart.
    if (std::ferror(file)) {
        *error = "cannot read " + Describe(path) + ": " + std::strerror(errno);
        return FileRead::kFailed;
    }
    return FileRead::kOk;
}

bool WriteFileBytes(const std::string &path, const void *data, size_t size, std::string *error, unsigned mode) {
    if (path != "-") return WriteWholeFile(path, data, size, mode, error);
    // fwrite may only fill the stream's buffer, so a full disk can first show at the flush.
    if (std::fwrite(data, 1, size, stdout) == size && std::fflush(stdout) == 0) return true;
    *error = StandardOutputFailure(errno);
    /* said once, here: what is left is dropped, so that no later flush fails and says it again */
    __fpurge(stdout);
    std::clearerr(stdout);
    return false;
}

std::string StandardOutputFailure(int error) {
    /* a closed standard output is /dev/null opened for reading (main.cpp): writes fail with EBADF */
    return std::string("cannot write standard output: ") + (error == EBADF ? "it is closed" : std::strerror(error));
}

std::string FileExtension(const std::string &path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory: "scans.v2/page" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot + 1);
    for (char &c : ext)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return ext;
}

} // namespace dw
