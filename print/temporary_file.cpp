/*
 * Makes the file first and registers its name second, with the signals held across both steps; the
 * destructor unlinks first and forgets second, so a signal in between still finds the name
 * registered.
 */
#include "print/temporary_file.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace dw {
namespace {

/* Holds SIGINT, SIGTERM and SIGHUP back from this thread while the file is made and not
 * yet registered. */
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, s);
        pthread_sigmask(SIG_BLOCK, &set, &old_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

private:
    sigset_t old_;
};

} // namespace

TemporaryFile::TemporaryFile(const std::string &directory, const std::string &prefix, const std::string &suffix) {
    std::string name = directory + "/" + prefix + "XXXXXX" + suffix;
    RemoveLiveFilesOnSignals();
    // Lives until the constructor returns, so a signal held back meanwhile arrives once live_ is
    // set.
    const SignalsHeld held;
    const int fd = mkstemps(name.data(), int(suffix.size()));
    if (fd < 0) {
        error_ = "cannot create a temporary file in " + directory + ": " + std::strerror(errno);
        return;
    }
    close(fd);
    // Set only on success; an empty path tells the destructor there is nothing to remove.
    path_ = name;
    live_ = LiveFile(path_);
}

TemporaryFile::~TemporaryFile() {
    if (path_.empty()) return;
    unlink(path_.c_str());
    live_.Forget();
}

} // namespace dw
