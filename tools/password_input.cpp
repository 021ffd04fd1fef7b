#include "tools/password_input.h"

#include "payload/wipe.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace dw::cli {
namespace {

/* The first line of a descriptor, without its line end. */
bool ReadLine(int fd, std::string *line) {
    line->clear();
    char c;
    for (;;) {
        const ssize_t n = read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0 || c == '\n') break;
        line->push_back(c);
    }
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return true;
}

/* One entry at the terminal with echo off; the terminal is restored on every path. */
bool AskTerminal(int tty, const char *prompt, std::string *password) {
    termios saved{};
    if (tcgetattr(tty, &saved) != 0) return false;
    termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    quiet.c_lflag |= ECHONL;
    if (write(tty, prompt, std::strlen(prompt)) < 0 || tcsetattr(tty, TCSAFLUSH, &quiet) != 0) return false;
    const bool ok = ReadLine(tty, password);
    tcsetattr(tty, TCSAFLUSH, &saved);
    return ok;
}

} // namespace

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
                  std::string *error) {
    if (!source.file.empty()) {
        const int fd = open(source.file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            *error = "cannot open the password file " + source.file + ": " + std::strerror(errno);
            return false;
        }
        const bool ok = ReadLine(fd, password);
        close(fd);
        if (!ok) *error = "cannot read the password file " + source.file;
        return ok;
    }
    if (source.fd >= 0) {
        if (ReadLine(source.fd, password)) return true;
        *error = "cannot read a password from descriptor " + std::to_string(source.fd);
        return false;
    }
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) {
        *error = "a password is needed but there is no terminal to ask (use --password-file or --password-fd)";
        return false;
    }
    bool ok = AskTerminal(tty, prompt, password);
    if (ok && confirm) {
        std::string again;
        ok = AskTerminal(tty, "Repeat the password: ", &again);
        if (ok && again != *password) {
            *error = "the two passwords differ";
            ok = false;
        }
        ForgetPassword(&again);
    }
    if (!ok && error->empty()) *error = "cannot read a password from the terminal";
    close(tty);
    if (!ok) ForgetPassword(password);
    return ok;
}

} // namespace dw::cli
