/*
 * Writes a file under a temporary name in its destination's directory and renames it into place
 * once the bytes are flushed. Open chooses the names and the descriptor, Write fills it, Close
 * syncs it, Commit renames it, and Discard undoes whatever stage was reached. An empty temporary_
 * means writing in place or already renamed; committed_ and the registration in live_ tell Discard
 * which. Until Forget, even a committed target is removed by Discard, and so by the destructor,
 * which lets CommitAll take back a batch.
 */
#include "support/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dw {
namespace {

std::string Why(int error) { return std::string(": ") + std::strerror(error); }

/* The file the target names: itself, or for a link to a file, the file linked to. */
std::string Resolved(const std::string &target) {
    // rename() replaces a link instead of following it, so the link survives only if the real path
    // is the one renamed onto.
    struct stat st {};
    if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    char *real = realpath(target.c_str(), nullptr);
    if (real == nullptr) return target; /* a dangling link is replaced by the file */
    std::string resolved = real;
    std::free(real);
    return resolved;
}

/* DIR/.dotweave-<16 hex digits> beside the file: hidden, and unlikely to meet another name. */
std::string TemporaryBeside(const std::string &file) {
    // The slash stays with the directory: "out/a" gives "out/", a bare "a" gives "", the working
    // directory.
    const size_t slash = file.find_last_of('/');
    const std::string directory = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
    unsigned long long r = 0;
    // Without random bytes the process id and clock stand in; O_EXCL in Open refuses a name
    // already taken.
    if (getrandom(&r, sizeof r, 0) != sizeof r)
        r = (unsigned long long)getpid() << 32 ^ (unsigned long long)time(nullptr);
    char name[32];
    std::snprintf(name, sizeof name, ".dotweave-%016llx", r);
    return directory + name;
}

} // namespace

OutputFile::OutputFile(OutputFile &&other) noexcept { *this = std::move(other); }

OutputFile &OutputFile::operator=(OutputFile &&other) noexcept {
    if (this == &other) return *this;
    Discard();
    target_ = std::move(other.target_);
    destination_ = std::move(other.destination_);
    temporary_ = std::move(other.temporary_);
    fd_ = other.fd_;
    closed_ = other.closed_;
    committed_ = other.committed_;
    live_ = std::move(other.live_);
    // The source must let go of the descriptor and the names, or its destructor would close and
    // unlink what now belongs here.
    other.fd_ = -1;
    other.temporary_.clear();
    other.closed_ = other.committed_ = false;
    return *this;
}

bool OutputFile::Open(const std::string &target, unsigned mode, std::string *error) {
    Discard();
    target_ = target;
    struct stat st {};
    // stat follows links, so a link to a device is written in place too; temporary_ stays empty to
    // mark that.
    if (stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        fd_ = open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd_ < 0) return *error = "cannot create " + target + Why(errno), false;
        return true;
    }
    destination_ = Resolved(target);
    /* a file replaced keeps its permissions, and one this process may not write stays as it is */
    struct stat existing {};
    const bool replacing = stat(destination_.c_str(), &existing) == 0;
    if (replacing && access(destination_.c_str(), W_OK) != 0)
        return *error = "cannot create " + target + Why(errno), false;
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
        temporary_ = TemporaryBeside(destination_);
        /* covered before it exists: a signal between the two finds nothing to remove */
        live_.Cover(temporary_);
        fd_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode));
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        // Saved first, since the calls below may change errno. Clearing temporary_ keeps Discard
        // from unlinking a file this object never created.
        const int why = errno;
        live_.Forget();
        temporary_.clear();
        return *error = "cannot create " + target + Why(why), false;
    }
    // fchmod ignores the umask; the mask drops the file type bits, so 0100644 becomes 0644.
    if (replacing) fchmod(fd_, existing.st_mode & 07777);
    return true;
}

bool OutputFile::Write(const void *data, size_t size, std::string *error) {
    const auto *bytes = static_cast<const uint8_t *>(data);
    while (size > 0) {
        const ssize_t n = fd_ < 0 ? -1 : write(fd_, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes sets no errno, so EIO stands in; a short write just goes round again
        // with the rest.
        if (n <= 0) return *error = "cannot write " + target_ + Why(n == 0 || fd_ < 0 ? EIO : errno), false;
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

bool OutputFile::Close(std::string *error) {
    if (fd_ < 0) return *error = "cannot write " + target_ + Why(EBADF), false;
    int why = 0;
    // Synced before the rename, so the final name never refers to unflushed data. The first error
    // is the one reported.
    if (!temporary_.empty() && fsync(fd_) != 0) why = errno;
    if (close(fd_) != 0 && why == 0) why = errno;
    fd_ = -1;
    if (why != 0) {
        Discard();
        return *error = "cannot write " + target_ + Why(why), false;
    }
    closed_ = true;
    return true;
}

bool OutputFile::Commit(std::string *error) {
    if (!closed_ && !Close(error)) return false;
    if (!temporary_.empty() && rename(temporary_.c_str(), destination_.c_str()) != 0) {
        const int why = errno;
        Discard();
        return *error = "cannot write " + target_ + Why(why), false;
    }
    committed_ = true;
    // A target written in place is never covered, which is what stops Discard from unlinking a
    // device or pipe.
    if (!temporary_.empty()) live_.Cover(destination_);
    temporary_.clear();
    return true;
}

void OutputFile::Discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        unlink(temporary_.c_str());
    else if (committed_ && live_.Covering())
        unlink(destination_.c_str());
    temporary_.clear();
    closed_ = committed_ = false;
    live_.Forget();
}

bool CommitAll(std::vector<OutputFile> &files, std::string *error) {
    for (OutputFile &file : files)
        if (!file.Commit(error)) {
            // None has been forgotten yet, so this removes renamed targets and pending temporaries
            // alike.
            for (OutputFile &other : files) other.Discard();
            return false;
        }
    for (OutputFile &file : files) file.Forget();
    return true;
}

bool WriteWholeFile(const std::string &target, const void *data, size_t size, unsigned mode, std::string *error) {
    OutputFile file;
    if (!file.Open(target, mode, error) || !file.Write(data, size, error)) return false;
    if (!file.Commit(error)) return false;
    file.Forget();
    return true;
}

} // namespace dw
