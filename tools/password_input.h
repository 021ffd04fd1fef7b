#pragma once
/* Where a password comes from: the terminal without echo, a file's first line, or an
 * open file descriptor. Never the command line, never shown. */
#include "dotweave/document.h"

#include <cstddef>
#include <string>

namespace dw::cli {

/* The longest password taken from any source; a longer line is refused, not cut. */
inline constexpr size_t kMaxPasswordBytes = DW_MAX_PASSWORD;

/* Why no password was had; each has its own exit code. */
enum class PasswordFailure {
    kNone,
    kUnreadable, /* the password file or descriptor cannot be read */
    kNoTerminal, /* neither a password source nor a terminal to ask */
    kRefused,    /* the line is too long, or the two entries differ */
    kCancelled,  /* Ctrl-C, or Ctrl-D on an empty line, at the prompt */
};

/* The exit code for a failure. */
int ExitCodeFor(PasswordFailure failure);

struct PasswordSource {
    std::string file; /* --password-file */
    int fd = -1;      /* --password-fd */
};

/* A password from the file or descriptor when one was given, else from the terminal
 * (asked twice when `confirm`, until both agree). False with a message and its kind when
 * there is no terminal, the entries differ, the line is longer than kMaxPasswordBytes,
 * the source cannot be read, or the prompt was cancelled; *password is then empty. At the
 * terminal, Ctrl-C ends the prompt with the terminal restored instead of killing the
 * command with echo still off. */
bool ReadPassword(const PasswordSource &source, const char *prompt, bool confirm, std::string *password,
                  std::string *error, PasswordFailure *failure = nullptr);

/* A descriptor number from the command line; false for anything but 0 to 2^20. */
bool ParseDescriptor(const char *text, int *fd);

/* Overwrites and empties a password. */
void ForgetPassword(std::string *password);

} // namespace dw::cli
