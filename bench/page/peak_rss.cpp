/*
 * Reads the calling process's own memory figures from /proc/self. ResetPeak has to run before the
 * work to be measured and PeakKb after it, in the same process.
 */
#include "bench/page/peak_rss.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>

namespace page {

namespace {

/* A "Name:   1234 kB" line of /proc/self/status; -1 when missing. */
long StatusKb(const char *name) {
    std::FILE *f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    const size_t n = std::strlen(name);
    // %ld skips the blanks between the colon and the number.
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, name, n) == 0 && std::sscanf(line + n, "%ld", &kb) == 1) break;
    std::fclose(f);
    return kb;
}

} // namespace

bool ResetPeak(long *residentKb) {
    malloc_trim(0);
    std::FILE *f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) return false;
    const bool written = std::fputs("5", f) >= 0;
    // The text is buffered, so a refusal by the kernel may show only when fclose flushes it.
    if (std::fclose(f) != 0 || !written) return false;
    *residentKb = StatusKb("VmRSS:");
    return *residentKb >= 0;
}

long PeakKb() { return StatusKb("VmHWM:"); }

} // namespace page
