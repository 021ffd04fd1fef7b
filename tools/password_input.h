#pragma once
/* Where a password comes from: the terminal without echo, a file's first line, or an
 * open file descriptor. Never the command line, never shown. */
#include <cstddef>
#include <string>

namespace dw::cli {

/* The longest password taken from any source; a longer line is refused, not cut. */
inline constexpr size_t kMaxPasswordBytes = 1024;

struct PasswordSource {
    std::string file; /* --password-file */
    int fd = -1;      /* --password-fd */
};

/* A password from the file or descriptor when one was given, else from the terminal
 * (asked twice when `confirm`, until both agree). False with a message when there is no
 * terminal, the entries differ, the line is longer than kMaxPasswordBytes, or the source
 * cannot be read; *password is then empty. */
bool ReadPassword(const PasswordSource &source, const char *prompt, bool confirm, std::string *password,
                  std::string *error);

/* A descriptor number from the command line; false for anything but 0 to 2^20. */
bool ParseDescriptor(const char *text, int *fd);

/* Overwrites and empties a password. */
void ForgetPassword(std::string *password);

} // namespace dw::cli
