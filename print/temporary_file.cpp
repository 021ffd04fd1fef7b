#include "print/temporary_file.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace dw {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
/* the handler may only touch what is ready before it is installed: a fixed buffer */
char gPath[4096];
struct sigaction gPrevious[3];

void RemoveAndDie(int signal) {
    if (gPath[0] != '\0') unlink(gPath);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigaction(signal, &standard, nullptr);
    raise(signal);
}

/* Blocks the three signals while the handler's state changes. */
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (int s : kSignals) sigaddset(&set, s);
        sigprocmask(SIG_BLOCK, &set, &old_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

private:
    sigset_t old_;
};

} // namespace

TemporaryFile::TemporaryFile(const std::string &directory, const std::string &prefix, const std::string &suffix) {
    std::string name = directory + "/" + prefix + "XXXXXX" + suffix;
    if (name.size() >= sizeof gPath) {
        error_ = "the temporary folder's name is too long: " + directory;
        return;
    }
    const SignalsHeld held;
    const int fd = mkstemps(name.data(), int(suffix.size()));
    if (fd < 0) {
        error_ = "cannot create a temporary file in " + directory + ": " + std::strerror(errno);
        return;
    }
    close(fd);
    path_ = name;
    std::memcpy(gPath, name.c_str(), name.size() + 1);
    struct sigaction action {};
    action.sa_handler = RemoveAndDie;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        sigaction(kSignals[i], nullptr, &gPrevious[i]);
        /* a signal the caller ignores (nohup) stays ignored */
        if (gPrevious[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
    }
}

TemporaryFile::~TemporaryFile() {
    if (path_.empty()) return;
    const SignalsHeld held;
    unlink(path_.c_str());
    gPath[0] = '\0';
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
}

} // namespace dw
