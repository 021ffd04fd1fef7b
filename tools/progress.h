#pragma once
#include <cstdint>

namespace dw::cli {

/* Shows the writer's percentages on stderr while a step runs, when stderr is a
 * terminal; answers 1 (go on) to every event. */
int32_t TerminalProgress(int32_t event, int32_t value, intptr_t detail);

/* Ends the progress line, if one was shown. */
void EndProgress();

} // namespace dw::cli
