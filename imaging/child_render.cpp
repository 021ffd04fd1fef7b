#include "imaging/child_render.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dw {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

constexpr int kExitDone = 0, kExitFailed = 1, kExitNoMemory = 2;

/* The address space the process has mapped, in bytes; 0 when unknown. */
uint64_t MappedBytes() {
    unsigned long long pages = 0;
    if (std::FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return uint64_t(pages) * uint64_t(sysconf(_SC_PAGESIZE));
}

[[noreturn]] void BeTheChild(const RenderBudget &budget, uint64_t mapped, SharedArea &area,
                             const std::function<bool(SharedImage *)> &work) {
    for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL); /* the parent's handlers are its own */
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (const int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, 2), close(null);
    const rlim_t cpu = budget.seconds + 1; /* should the parent be gone */
    const rlimit cpuLimit{cpu, cpu};
    setrlimit(RLIMIT_CPU, &cpuLimit);
    if (!kAddressSanitizer && mapped != 0) {
        const rlim_t bytes = mapped + budget.megabytes * 1024 * 1024;
        const rlimit memory{bytes, bytes};
        setrlimit(RLIMIT_AS, &memory);
    }
    int code = kExitFailed;
    try {
        code = work(area.image()) ? kExitDone : kExitFailed;
    } catch (const std::bad_alloc &) {
        code = kExitNoMemory;
    } catch (...) {
        std::snprintf(area.image()->message, sizeof area.image()->message, "the renderer failed");
    }
    _exit(code);
}

/* Waits for the child until the deadline; false when it is still running then. */
bool WaitFor(pid_t child, std::chrono::steady_clock::time_point deadline, int *status) {
    const int handle = int(syscall(SYS_pidfd_open, child, 0));
    for (;;) {
        const pid_t ended = waitpid(child, status, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR)) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            if (handle >= 0) close(handle);
            return false;
        }
        pollfd ready{handle, POLLIN, 0};
        /* without a pidfd (an old kernel), a look every 2 ms */
        if (handle < 0 || poll(&ready, 1, int(std::min<long long>(left.count(), 1000))) < 0)
            usleep(2000);
    }
    if (handle >= 0) close(handle);
    return true;
}

} // namespace

SharedArea::SharedArea(size_t capacity) {
    bytes_ = sizeof(SharedImage) + capacity;
    void *area = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (area == MAP_FAILED) throw std::bad_alloc();
    image_ = new (area) SharedImage;
    image_->capacity = capacity;
}

SharedArea::~SharedArea() { munmap(image_, bytes_); }

ChildOutcome RunInChild(const RenderBudget &budget, std::mutex &forkLock, SharedArea &area,
                        const std::function<bool(SharedImage *)> &work, std::string *how) {
    const uint64_t mapped = MappedBytes();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(budget.seconds);
    pid_t child;
    {
        const std::lock_guard<std::mutex> held(forkLock);
        child = fork();
    }
    if (child < 0) {
        *how = std::string("no process to render in: ") + std::strerror(errno);
        return ChildOutcome::kFailed;
    }
    if (child == 0) BeTheChild(budget, mapped, area, work);
    int status = 0;
    if (!WaitFor(child, deadline, &status)) {
        kill(child, SIGKILL);
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
        return ChildOutcome::kOverTime;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kExitDone) return ChildOutcome::kDone;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kExitFailed) return ChildOutcome::kFailed;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU) return ChildOutcome::kOverTime;
    /* an allocation refused at the limit either throws or, in poppler's own allocator, aborts */
    if ((WIFEXITED(status) && WEXITSTATUS(status) == kExitNoMemory) ||
        (WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT && !kAddressSanitizer))
        return ChildOutcome::kOverMemory;
    *how = WIFSIGNALED(status) ? std::string("the renderer broke (") + strsignal(WTERMSIG(status)) + ")"
                               : "the renderer broke (exit " + std::to_string(WEXITSTATUS(status)) + ")";
    return ChildOutcome::kFailed;
}

} // namespace dw
