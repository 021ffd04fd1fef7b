/*
 * Wraps the C library's number converters so that trailing text, an empty argument or an overflow
 * is refused.
 */
#include "channel/command_args.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace dw::channel {

// *value is overwritten even when the text is refused.
bool ParseNumber(const char *text, double *value) {
    char *end = nullptr;
    errno = 0;
    *value = std::strtod(text, &end);
    return errno == 0 && end != text && *end == '\0' && std::isfinite(*value);
}

bool ParseUnsigned(const char *text, uint32_t *value) {
    char *end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text, &end, 10);
    // strtoull accepts a minus sign and wraps the value round, hence the separate test for it.
    if (errno != 0 || end == text || *end != '\0' || text[0] == '-' || v > UINT32_MAX) return false;
    *value = uint32_t(v);
    return true;
}

int Usage(const char *program, const std::string &message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program, message.c_str(), program);
    return kExitUsage;
}

} // namespace dw::channel
