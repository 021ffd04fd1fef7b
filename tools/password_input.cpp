#include "tools/password_input.h"

#include "payload/wipe.h"

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace dw::cli {
namespace {

/* The first line of a descriptor, without its line end: read in blocks into a buffer
 * kept out of swap where the system allows, and wiped afterwards. The string gets room
 * for the longest password first, so it never grows and leaves no copy behind. */
bool ReadLine(int fd, std::string *line, std::string *error) {
    WipeSecret(line);
    line->reserve(kMaxPasswordBytes);
    char buffer[kMaxPasswordBytes + 2]; /* the longest line, its "\r", one byte to tell a longer one */
    const bool locked = sodium_mlock(buffer, sizeof buffer) == 0;
    size_t used = 0, end = sizeof buffer;
    bool ok = true;
    while (used < sizeof buffer) {
        const ssize_t n = read(fd, buffer + used, sizeof buffer - used);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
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
    if (!ok) *error = "cannot read it";
    size_t length = std::min(end, used);
    if (ok && length > 0 && buffer[length - 1] == '\r') --length;
    if (ok && length > kMaxPasswordBytes) {
        *error = "a password is at most " + std::to_string(kMaxPasswordBytes) + " bytes";
        ok = false;
    }
    if (ok) line->assign(buffer, length);
    WipeSecret(buffer, sizeof buffer);
    if (locked) sodium_munlock(buffer, sizeof buffer);
    return ok;
}

/* One entry at the terminal with echo off; the terminal is restored on every path. */
bool AskTerminal(int tty, const char *prompt, std::string *password, std::string *error) {
    termios saved{};
    if (tcgetattr(tty, &saved) != 0) return false;
    termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    quiet.c_lflag |= ECHONL;
    if (write(tty, prompt, std::strlen(prompt)) < 0 || tcsetattr(tty, TCSAFLUSH, &quiet) != 0) return false;
    const bool ok = ReadLine(tty, password, error);
    tcsetattr(tty, TCSAFLUSH, &saved); /* also drops what is left of a line too long */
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
        std::string why;
        const bool ok = ReadLine(fd, password, &why);
        close(fd);
        if (ok) return true;
        *error = "the password file " + source.file + ": " + why;
        return false;
    }
    if (source.fd >= 0) {
        std::string why;
        if (ReadLine(source.fd, password, &why)) return true;
        *error = "the password from descriptor " + std::to_string(source.fd) + ": " + why;
        return false;
    }
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) {
        *error = "a password is needed but there is no terminal to ask (use --password-file or --password-fd)";
        return false;
    }
    std::string why;
    bool ok = AskTerminal(tty, prompt, password, &why);
    if (ok && confirm) {
        std::string again;
        ok = AskTerminal(tty, "Repeat the password: ", &again, &why);
        if (ok && again != *password) {
            *error = "the two passwords differ";
            ok = false;
        }
        ForgetPassword(&again);
    }
    if (!ok && error->empty()) *error = "the password from the terminal: " + (why.empty() ? "cannot read it" : why);
    close(tty);
    if (!ok) ForgetPassword(password);
    return ok;
}

} // namespace dw::cli
