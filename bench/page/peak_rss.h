/* The memory one read adds at its peak, measured in a child process: the child hands the free
 * memory of its heap back to the system (what earlier reads left resident would otherwise be
 * reused without a page fault), resets its resident high-water mark (VmHWM, by writing 5 to
 * /proc/self/clear_refs) to what it then holds (the pages built before the fork, shared with
 * the parent), runs the read once and reports VmHWM less that starting resident size. */
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace page {

struct PeakRss {
    bool measured = false;
    long extraKb = 0; /* the high-water mark above the resident size at the start */
};

/* In the child: trims the heap and resets the mark; false when the kernel does not let it. */
bool ResetPeak(long *residentKb);
long PeakKb();

template <class F>
PeakRss MeasureInChild(F &&read) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    std::fflush(nullptr); /* or the child's exit would write the parent's pending output again */
    const pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
        close(fds[0]);
        long figures[2] = {0, -1};
        if (ResetPeak(&figures[0])) {
            read();
            figures[1] = PeakKb();
        }
        const ssize_t ignored = write(fds[1], figures, sizeof figures);
        (void)ignored;
        _exit(0);
    }
    close(fds[1]);
    long figures[2] = {0, -1};
    const bool got = ::read(fds[0], figures, sizeof figures) == ssize_t(sizeof figures);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!got || figures[1] < 0) return {};
    return {true, figures[1] - figures[0]};
}

} // namespace page
