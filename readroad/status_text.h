#pragma once
/* The status lines of a read, as the reader program shows them: one per progress event
 * that has a text, and the result line. */
#include <cstdint>
#include <string>

namespace dw {

/* The line for a reader or payload progress event; empty when the event has none. */
std::string EventLine(int32_t event, int32_t value, intptr_t detail);

/* The status text of a read's result: the program's own line where it has one ("Result :
 * OK ", "Wrong image type", ...), else the text of the table of results. */
std::string ResultStatusText(int32_t result);

/* The read's last line. A result with a line of its own is that line; any other result
 * puts the table's text ("no symbol found on the page; ...") directly behind the loading
 * or reading line that came before. */
std::string ResultLine(int32_t result, const std::string &lastStepLine);

} // namespace dw
