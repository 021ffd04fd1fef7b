#pragma once
#include <cstdint>

namespace dw::cli {

/* What a library result means, for a diagnostic line. */
const char *ResultText(int32_t result);

/* The exit code for a library result. */
int ExitCodeFor(int32_t result);

} // namespace dw::cli
