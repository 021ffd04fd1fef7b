/* The command-line pieces the channel's programs share: numbers read whole and strictly,
 * and the usage error's message and exit status. */
#ifndef DW_CHANNEL_COMMAND_ARGS_H
#define DW_CHANNEL_COMMAND_ARGS_H

#include <cstdint>
#include <string>

namespace dw::channel {

inline constexpr int kExitFailure = 1, kExitUsage = 2;

/* A finite number and nothing after it. */
bool ParseNumber(const char *text, double *value);
/* A whole number from 0 to 4294967295 and nothing after it. */
bool ParseUnsigned(const char *text, uint32_t *value);
/* Prints "PROGRAM: MESSAGE" and where to find help; returns kExitUsage. */
int Usage(const char *program, const std::string &message);

} // namespace dw::channel

#endif
