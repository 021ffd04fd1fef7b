#include "support/live_files.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unistd.h>

namespace dw {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr size_t kSlotsPerBlock = 256;

struct Block {
    std::atomic<char *> slots[kSlotsPerBlock] = {};
    std::atomic<Block *> next{nullptr};
};

Block gFirst;
/* Set by the handler before it reads a slot: a path forgotten after that is left for the
 * handler rather than freed under it. */
std::atomic<bool> gEnding{false};

void RemoveAndEnd(int signal) {
    gEnding.store(true);
    for (Block *block = &gFirst; block != nullptr; block = block->next.load())
        for (std::atomic<char *> &slot : block->slots)
            if (const char *path = slot.load()) unlink(path);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    /* delivered as soon as the handler returns and the signal is unblocked */
    raise(signal);
}

char *AbsoluteCopy(const std::string &path) {
    std::string full = path;
    if (!path.empty() && path[0] != '/') {
        char here[4096];
        if (getcwd(here, sizeof here) != nullptr) full = std::string(here) + "/" + path;
    }
    char *copy = strdup(full.c_str());
    if (copy == nullptr) throw std::bad_alloc();
    return copy;
}

void Release(char *path) {
    if (path != nullptr && !gEnding.load()) std::free(path);
}

/* A free slot holding the path, in a new block when every one is taken. */
std::atomic<char *> *Claim(char *path) {
    for (Block *block = &gFirst;;) {
        for (std::atomic<char *> &slot : block->slots) {
            char *none = nullptr;
            if (slot.load() == nullptr && slot.compare_exchange_strong(none, path)) return &slot;
        }
        Block *next = block->next.load();
        if (next == nullptr) {
            Block *fresh = new Block;
            if (block->next.compare_exchange_strong(next, fresh))
                next = fresh;
            else
                delete fresh; /* another thread linked one first: next is that one */
        }
        block = next;
    }
}

} // namespace

void RemoveLiveFilesOnSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_handler = RemoveAndEnd;
        sigemptyset(&action.sa_mask);
        for (int s : kSignals) sigaddset(&action.sa_mask, s);
        for (int s : kSignals) {
            struct sigaction current {};
            if (sigaction(s, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
                current.sa_handler == SIG_DFL)
                sigaction(s, &action, nullptr);
        }
    });
}

LiveFile::LiveFile(const std::string &path) {
    RemoveLiveFilesOnSignals();
    slot_ = Claim(AbsoluteCopy(path));
}

LiveFile &LiveFile::operator=(LiveFile &&other) noexcept {
    if (this != &other) {
        Forget();
        slot_ = other.slot_;
        other.slot_ = nullptr;
    }
    return *this;
}

void LiveFile::Cover(const std::string &path) {
    if (slot_ == nullptr) {
        *this = LiveFile(path);
        return;
    }
    Release(slot_->exchange(AbsoluteCopy(path)));
}

void LiveFile::Forget() {
    if (slot_ == nullptr) return;
    Release(slot_->exchange(nullptr));
    slot_ = nullptr;
}

} // namespace dw
