#pragma once
/* The status lines of a read, as the reader program shows them: one per progress event
 * that has a text, and the result line. */
#include <cstdint>
#include <string>

namespace dw {

/* The line for a reader or payload progress event; empty when the event has none. */
std::string EventLine(int32_t event, int32_t value, intptr_t detail);

/* The status text of a read's result ("Result : OK ", ..., "Unknown error"). */
std::string ResultStatusText(int32_t result);

/* The read's last line. A result with a text of its own is that text; any other result
 * puts "Unknown error" directly behind the loading or reading line that came before. */
std::string ResultLine(int32_t result, const std::string &lastStepLine);

} // namespace dw
