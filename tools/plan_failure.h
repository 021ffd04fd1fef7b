#pragma once
/* What to tell the user when no symbols can be planned for a payload. */
#include "tools/encode_options.h"

#include <cstdint>
#include <string>

namespace dw::cli {

/* For a failure of PlanSymbols: the limit a payload is over, the resolution pairs that
 * exist, or the writer's text. */
std::string PlanFailureText(int32_t result, uint32_t payloadLength, const EncodeOptions &options);

} // namespace dw::cli
