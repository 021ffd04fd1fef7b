#include "document/safe_write.h"

#include "document/file_name.h"
#include "dotweave/dotweave.h"
#include "support/live_files.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace dw {
namespace {

/* An open descriptor that closes itself. */
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) close(fd);
    }
};

/* ".dwpart-" and 16 random hex digits: hidden, and unlikely to meet an existing name. */
std::string TemporaryName() {
    uint64_t r = 0;
    if (getrandom(&r, sizeof r, 0) != sizeof r) r = uint64_t(getpid()) << 32 ^ uint64_t(time(nullptr));
    char name[32];
    std::snprintf(name, sizeof name, ".dwpart-%016llx", static_cast<unsigned long long>(r));
    return name;
}

bool WriteAll(int fd, std::span<const uint8_t> data) {
    while (!data.empty()) {
        ssize_t n = write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data = data.subspan(size_t(n));
    }
    return fsync(fd) == 0;
}

/* Gives the temporary file its name; without replace an existing entry makes it fail. */
bool Publish(int dir, const std::string &temp, const std::string &name, bool replace) {
    if (renameat2(dir, temp.c_str(), dir, name.c_str(), replace ? 0 : RENAME_NOREPLACE) == 0) return true;
    if (replace || errno != EINVAL) return false;
    /* the file system cannot rename without replacing: a hard link fails on an existing name */
    if (linkat(dir, temp.c_str(), dir, name.c_str(), 0) != 0) return false;
    unlinkat(dir, temp.c_str(), 0);
    return true;
}

} // namespace

int32_t WriteDocumentFile(const std::string &directory, std::string_view name, std::span<const uint8_t> data,
                          bool replace, int *error) {
    int ignored = 0;
    int &err = error ? *error : ignored;
    err = 0;
    if (!IsPlainFileName(name)) {
        err = EINVAL;
        return DW_ERR_BAD_REQUEST;
    }
    Fd dir{open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0) {
        err = errno;
        return DW_ERR_BAD_REQUEST;
    }
    std::string temp;
    Fd file;
    /* the temporary holds the whole document, decrypted: a signal must not leave it behind */
    LiveFile live;
    for (int attempt = 0; attempt < 16 && file.fd < 0; ++attempt) {
        temp = TemporaryName();
        live.Cover(directory + "/" + temp);
        file.fd = openat(dir.fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file.fd < 0 && errno != EEXIST) break;
    }
    if (file.fd < 0) {
        err = errno;
        return DW_ERR_BAD_REQUEST;
    }
    bool written = WriteAll(file.fd, data);
    if (!written) err = errno;
    if (close(file.fd) != 0 && written) {
        written = false;
        err = errno;
    }
    file.fd = -1;
    if (!written) {
        unlinkat(dir.fd, temp.c_str(), 0);
        return 0; /* the write failed or was short */
    }
    if (!Publish(dir.fd, temp, std::string(name), replace)) {
        err = errno;
        unlinkat(dir.fd, temp.c_str(), 0);
        return DW_ERR_BAD_REQUEST;
    }
    return DW_OK;
}

} // namespace dw
