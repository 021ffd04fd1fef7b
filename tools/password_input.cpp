#include "tools/password_input.h"

#include "payload/wipe.h"
#include "tools/exit_codes.h"

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace dw::cli {
namespace {

/* Set by SIGINT while the terminal prompt waits; the read then ends as cancelled. */
volatile sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

/* The first line of a descriptor, without its line end: read in blocks into a buffer
 * kept out of swap where the system allows, and wiped afterwards. The string gets room
 * for the longest password first, so it never grows and leaves no copy behind. The end of
 * the input before any byte is kCancelled: at a terminal that is Ctrl-D on an empty line. */
PasswordFailure ReadLine(int fd, std::string *line, std::string *error) {
    WipeSecret(line);
    line->reserve(kMaxPasswordBytes);
    char buffer[kMaxPasswordBytes + 2]; /* the longest line, its "\r", one byte to tell a longer one */
    const bool locked = sodium_mlock(buffer, sizeof buffer) == 0;
    size_t used = 0, end = sizeof buffer;
    PasswordFailure failure = PasswordFailure::kNone;
    while (used < sizeof buffer) {
        const ssize_t n = interrupted ? -1 : read(fd, buffer + used, sizeof buffer - used);
        if (n < 0 && errno == EINTR && !interrupted) continue;
        if (n <= 0) {
            if (interrupted)
                failure = PasswordFailure::kCancelled, *error = "cancelled";
            else if (n < 0)
                failure = PasswordFailure::kUnreadable,
                *error = std::string("cannot read it: ") + std::strerror(errno);
            else if (used == 0)
                failure = PasswordFailure::kCancelled, *error = "no password given (end of input)";
            end = used;
            break;
        }
        const void *newline = std::memchr(buffer + used, '\n', size_t(n));
        used += size_t(n);
        if (newline) {
            end = size_t(static_cast<const char *>(newline) - buffer);
            break;
        }
    }
    size_t length = std::min(end, used);
    const bool ok = failure == PasswordFailure::kNone;
    if (ok && length > 0 && buffer[length - 1] == '\r') --length;
    if (ok && length > kMaxPasswordBytes) {
        *error = "a password is at most " + std::to_string(kMaxPasswordBytes) + " bytes";
        failure = PasswordFailure::kRefused;
    }
    if (failure == PasswordFailure::kNone) line->assign(buffer, length);
    WipeSecret(buffer, sizeof buffer);
    if (locked) sodium_munlock(buffer, sizeof buffer);
    return failure;
}

/* One entry at the terminal with echo off; the terminal is restored on every path, Ctrl-C
 * included: SIGINT only ends the read while the prompt waits (unless it was ignored). */
PasswordFailure AskTerminal(int tty, const char *prompt, std::string *password, std::string *error) {
    termios saved{};
    if (tcgetattr(tty, &saved) != 0) return *error = "the terminal cannot be set up", PasswordFailure::kNoTerminal;
    termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    quiet.c_lflag |= ECHONL;
    struct sigaction previous {
    }, onInterrupt{};
    sigaction(SIGINT, nullptr, &previous);
    const bool catchInterrupt = previous.sa_handler != SIG_IGN;
    if (catchInterrupt) {
        onInterrupt.sa_handler = OnInterrupt; /* no SA_RESTART: the read returns */
        sigemptyset(&onInterrupt.sa_mask);
        interrupted = 0;
        sigaction(SIGINT, &onInterrupt, nullptr);
    }
    PasswordFailure failure = PasswordFailure::kNoTerminal;
    /* echo off before the prompt shows, so that nothing typed after it is echoed or flushed */
    if (tcsetattr(tty, TCSAFLUSH, &quiet) != 0 || write(tty, prompt, std::strlen(prompt)) < 0)
        *error = "the terminal cannot be set up";
    else
        failure = ReadLine(tty, password, error);
    tcsetattr(tty, TCSAFLUSH, &saved); /* also drops what is left of a line too long */
    if (catchInterrupt) sigaction(SIGINT, &previous, nullptr);
    if (failure == PasswordFailure::kCancelled) {
        const ssize_t ended = write(tty, "\n", 1); /* no line end was echoed: the next line starts afresh */
        (void)ended;
    }
    interrupted = 0;
    return failure;
}

} // namespace

int ExitCodeFor(PasswordFailure failure) {
    switch (failure) {
    case PasswordFailure::kNone: return kExitOk;
    case PasswordFailure::kUnreadable: return kExitIo;
    case PasswordFailure::kNoTerminal: return kExitNoTerminal;
    case PasswordFailure::kRefused: return kExitBadPassword;
    case PasswordFailure::kCancelled: return kExitCancelled;
    }
    return kExitFailure;
}

bool ParseDescriptor(const char *text, int *fd) {
    char *end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || errno || value < 0 || value > (1L << 20)) return false;
    *fd = int(value);
    return true;
}

void ForgetPassword(std::string *password) { WipeSecret(password); }

bool ReadPassword(const PasswordSource &source, const char *prompt, bool confirm, std::string *password,
                  std::string *error, PasswordFailure *failure) {
    PasswordFailure kind = PasswordFailure::kNone;
    std::string why;
    if (!source.file.empty()) {
        const int fd = open(source.file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            why = std::strerror(errno);
            kind = PasswordFailure::kUnreadable;
        } else {
            kind = ReadLine(fd, password, &why);
            close(fd);
            /* an empty file gives an empty password, which the caller judges */
            if (kind == PasswordFailure::kCancelled) kind = PasswordFailure::kNone, password->clear();
        }
        if (kind != PasswordFailure::kNone) *error = "the password file " + source.file + ": " + why;
    } else if (source.fd >= 0) {
        kind = ReadLine(source.fd, password, &why);
        if (kind == PasswordFailure::kCancelled) kind = PasswordFailure::kNone, password->clear();
        if (kind != PasswordFailure::kNone)
            *error = "the password from descriptor " + std::to_string(source.fd) + ": " + why;
    } else if (const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); tty < 0) {
        kind = PasswordFailure::kNoTerminal;
        *error =
            "a password is needed but there is no terminal to ask; give it with --password-file or --password-fd";
    } else {
        kind = AskTerminal(tty, prompt, password, &why);
        if (kind == PasswordFailure::kNone && confirm) {
            std::string again;
            kind = AskTerminal(tty, "Repeat the password: ", &again, &why);
            if (kind == PasswordFailure::kNone && again != *password) {
                why = "the two entries differ";
                kind = PasswordFailure::kRefused;
            }
            ForgetPassword(&again);
        }
        if (kind == PasswordFailure::kCancelled)
            *error = "cancelled at the password prompt";
        else if (kind != PasswordFailure::kNone)
            *error = "the password from the terminal: " + why;
        close(tty);
    }
    if (failure) *failure = kind;
    if (kind != PasswordFailure::kNone) ForgetPassword(password);
    return kind == PasswordFailure::kNone;
}

} // namespace dw::cli
