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

/* Appends one character to a password. A full string is moved into a larger buffer by
 * hand, so that the old one is wiped before it is freed: push_back would let it go with
 * the text still in it. */
void AppendSecret(std::string *text, char c) {
    if (text->size() == text->capacity()) {
        std::string larger;
        larger.reserve(2 * text->capacity());
        larger.assign(*text);
        WipeSecret(text);
        text->swap(larger); /* the wiped buffer goes with `larger` */
    }
    text->push_back(c);
}

/* The first line of a descriptor, without its line end. The line starts on the heap, so
 * no part of it ever sits in the string object's own small buffer, where growing would
 * leave it behind. */
bool ReadLine(int fd, std::string *line) {
    WipeSecret(line);
    line->reserve(64);
    char c = 0;
    bool ok = true;
    for (;;) {
        const ssize_t n = read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0 || c == '\n') break;
        AppendSecret(line, c);
    }
    WipeSecret(&c, 1);
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return ok;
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
        if (ok) return true;
        ForgetPassword(password); /* what was read before the error */
        *error = "cannot read the password file " + source.file;
        return false;
    }
    if (source.fd >= 0) {
        if (ReadLine(source.fd, password)) return true;
        ForgetPassword(password);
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
