#pragma once
#include <cstdint>
#include <string>

namespace dw::cli {

/* What a library result means, for a diagnostic line: the cause of the one table of
 * result texts (library/result_table.h). */
const char *ResultText(int32_t result);

/* What the user can do about a failed read, or nullptr when there is nothing to try. */
const char *ResultRemedy(int32_t result);

/* The cause, then the remedy where there is one: "no symbol found on the page; ...", as
 * dw_result_text gives it. */
std::string ResultMessage(int32_t result);

/* The exit code for a library result. */
int ExitCodeFor(int32_t result);

} // namespace dw::cli
