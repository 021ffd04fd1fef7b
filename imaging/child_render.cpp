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

/* the child's own exit codes, apart from a sanitizer's (1) */
constexpr int kExitDone = 0, kExitFailed = 90, kExitNoMemory = 91;

/* A process's address space and resident memory, in bytes; 0 when unknown. */
struct Memory {
    uint64_t mapped = 0, resident = 0;
};

Memory MemoryOf(const std::string &process) {
    unsigned long long mapped = 0, resident = 0;
    if (std::FILE *statm = std::fopen(("/proc/" + process + "/statm").c_str(), "r")) {
        if (std::fscanf(statm, "%llu %llu", &mapped, &resident) != 2) mapped = resident = 0;
        std::fclose(statm);
    }
    const uint64_t page = uint64_t(sysconf(_SC_PAGESIZE));
    return {mapped * page, resident * page};
}

/* A process's CPU time in clock ticks, user and system; -1 when unknown. */
long long CpuTicksOf(const std::string &process) {
    long long ticks = -1;
    if (std::FILE *stat = std::fopen(("/proc/" + process + "/stat").c_str(), "r")) {
        unsigned long long user = 0, system = 0;
        /* after the command's closing parenthesis: state, then fields 4 to 13, then utime, stime */
        if (std::fscanf(stat, "%*d (%*[^)]) %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user,
                        &system) == 2)
            ticks = (long long)(user + system);
        std::fclose(stat);
    }
    return ticks;
}

/* A child that has used no CPU for this long is stuck, not working: a lock another thread
 * of this process held when it forked (an allocator's, say) is never released in it. */
constexpr auto kStuckAfter = std::chrono::seconds(3);
/* Forks after the first that a stuck child is given. */
constexpr int kStuckRetries = 2;

[[noreturn]] void BeTheChild(const RenderBudget &budget, uint64_t mapped, SharedArea &area,
                             const std::function<bool(SharedImage *)> &work) {
    for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL); /* the parent's handlers are its own */
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    /* poppler's allocator says "Out of memory" before it aborts; a sanitizer's report is kept */
    if (const int null = kAddressSanitizer ? -1 : open("/dev/null", O_WRONLY); null >= 0) dup2(null, 2), close(null);
    const rlim_t cpu = budget.seconds + 1; /* should the parent be gone */
    const rlimit cpuLimit{cpu, cpu};
    setrlimit(RLIMIT_CPU, &cpuLimit);
    /* a hard stop far above the budget the parent watches: an allocation refused here may
     * be taken in stride, and the page drawn wrong rather than not at all */
    if (!kAddressSanitizer && mapped != 0) {
        const rlim_t bytes = mapped + (2 * budget.megabytes + 512) * 1024 * 1024;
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

/* Waits for the child, looking at its memory every 5 ms: kDone once it has ended (with
 * *status), else kOverTime or kOverMemory when it went past the budget and still runs, or
 * kStuck when its CPU time has not moved for kStuckAfter. */
ChildOutcome WaitFor(pid_t child, const RenderBudget &budget, int *status) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(budget.seconds);
    const std::string process = std::to_string(child);
    const uint64_t start = MemoryOf(process).resident, allowed = budget.megabytes * 1024 * 1024;
    const int handle = int(syscall(SYS_pidfd_open, child, 0));
    ChildOutcome outcome = ChildOutcome::kDone;
    long long ticks = CpuTicksOf(process);
    auto moved = std::chrono::steady_clock::now();
    for (;;) {
        const pid_t ended = waitpid(child, status, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR)) break;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            outcome = ChildOutcome::kOverTime;
            break;
        }
        if (const long long t = CpuTicksOf(process); t != ticks || t < 0) {
            ticks = t;
            moved = now;
        } else if (now - moved >= kStuckAfter) {
            outcome = ChildOutcome::kStuck;
            break;
        }
        if (const uint64_t resident = MemoryOf(process).resident; resident > start && resident - start > allowed) {
            outcome = ChildOutcome::kOverMemory;
            break;
        }
        pollfd ready{handle, POLLIN, 0};
        if (handle < 0 || poll(&ready, 1, 5) < 0) usleep(5000); /* without a pidfd, a sleep */
    }
    if (handle >= 0) close(handle);
    return outcome;
}

ChildOutcome RunOnce(const RenderBudget &budget, std::mutex &forkLock, SharedArea &area,
                     const std::function<bool(SharedImage *)> &work, std::string *how) {
    const uint64_t mapped = MemoryOf("self").mapped;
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
    if (const ChildOutcome over = WaitFor(child, budget, &status); over != ChildOutcome::kDone) {
        kill(child, SIGKILL);
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
        return over;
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
    ChildOutcome outcome = ChildOutcome::kStuck;
    for (int forks = 0; outcome == ChildOutcome::kStuck && forks <= kStuckRetries; ++forks)
        outcome = RunOnce(budget, forkLock, area, work, how);
    if (outcome == ChildOutcome::kStuck) {
        *how = "the renderer stopped working (it used no time for " +
               std::to_string(std::chrono::seconds(kStuckAfter).count()) + " s), " +
               std::to_string(kStuckRetries + 1) + " times";
        return ChildOutcome::kFailed;
    }
    return outcome;
}


} // namespace dw
