/* Preloaded into a command under test (LD_PRELOAD): the Nth rename of one of the command's
 * own temporaries (".dotweave-...", ".dwpart-...") stops before it happens, with every
 * output written but none published, or some. The file DOTWEAVE_TEST_PAUSED is then
 * created and the command waits for a signal; DOTWEAVE_TEST_PAUSE_AT is N (1 by default). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int IsOwnTemporary(const char *path) {
    const char *slash = strrchr(path, '/');
    const char *name = slash ? slash + 1 : path;
    return strncmp(name, ".dotweave-", 10) == 0 || strncmp(name, ".dwpart-", 8) == 0;
}

static void PauseWhenDue(const char *from) {
    static int seen = 0;
    if (!IsOwnTemporary(from)) return;
    const char *at = getenv("DOTWEAVE_TEST_PAUSE_AT");
    if (++seen != (at ? atoi(at) : 1)) return;
    const char *marker = getenv("DOTWEAVE_TEST_PAUSED");
    if (marker) close(open(marker, O_WRONLY | O_CREAT, 0600));
    for (;;) pause();
}

int rename(const char *from, const char *to) {
    PauseWhenDue(from);
    int (*real)(const char *, const char *);
    *(void **)&real = dlsym(RTLD_NEXT, "rename"); /* the POSIX way to a function pointer */
    return real(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to) {
    PauseWhenDue(from);
    int (*real)(int, const char *, int, const char *);
    *(void **)&real = dlsym(RTLD_NEXT, "renameat");
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned flags) {
    PauseWhenDue(from);
    int (*real)(int, const char *, int, const char *, unsigned);
    *(void **)&real = dlsym(RTLD_NEXT, "renameat2");
    return real(fromDir, from, toDir, to, flags);
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags) {
    PauseWhenDue(from);
    int (*real)(int, const char *, int, const char *, int);
    *(void **)&real = dlsym(RTLD_NEXT, "linkat");
    return real(fromDir, from, toDir, to, flags);
}
