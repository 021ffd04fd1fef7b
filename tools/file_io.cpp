/*
 * Moves whole files between disk and memory with plain descriptor calls. ReadWholeFile and
 * WriteWholeFile open the descriptor, or use a standard stream for "-", and leave the looping to
 * ReadAll and WriteAll. Those two report failure through errno, so the callers must read it before
 * another call can change it.
 */
#include "tools/file_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace dw::cli {
namespace {

bool ReadAll(int fd, std::vector<uint8_t> *out) {
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n == 0) return true;
        if (n < 0) {
            // A signal that arrives before any data was read is no failure, so the read is tried
            // again.
            if (errno == EINTR) continue;
            return false;
        }
        out->insert(out->end(), chunk, chunk + n);
    }
}

// One write may take only part of the data, so the loop moves past what was taken and offers the
// rest.
bool WriteAll(int fd, const uint8_t *data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

bool ReadWholeFile(const std::string &path, std::vector<uint8_t> *out, std::string *error) {
    out->clear();
    if (path == "-") {
        if (ReadAll(STDIN_FILENO, out)) return true;
        *error = std::string("cannot read standard input: ") + std::strerror(errno);
        return false;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool ok = ReadAll(fd, out);
    // The close below may overwrite errno, and the message needs the reason the read failed.
    const int saved = errno;
    close(fd);
    if (!ok) *error = "cannot read " + path + ": " + std::strerror(saved);
    return ok;
}

bool WriteWholeFile(const std::string &path, const std::vector<uint8_t> &data, std::string *error) {
    if (path == "-") {
        if (WriteAll(STDOUT_FILENO, data.data(), data.size())) return true;
        *error = std::string("cannot write standard output: ") + std::strerror(errno);
        return false;
    }
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = WriteAll(fd, data.data(), data.size());
    int saved = errno;
    // Some write errors show up only at close, so a failing close turns success into failure. An
    // earlier write error keeps its own errno.
    if (close(fd) != 0 && ok) ok = false, saved = errno;
    if (!ok) *error = "cannot write " + path + ": " + std::strerror(saved);
    return ok;
}

} // namespace dw::cli
