#pragma once
#include <cstdint>
#include <string>

namespace dw::cli {

/* Shows the writer's percentages on stderr while a step runs, when stderr is a
 * terminal; answers 1 (go on) to every event. */
int32_t TerminalProgress(int32_t event, int32_t value, intptr_t detail);

/* Shows one running line (overwriting the last one) when stderr is a terminal. */
void ShowProgressLine(const std::string &text);

/* Ends the progress line, if one was shown. */
void EndProgress();

} // namespace dw::cli
