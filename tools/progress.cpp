/*
 * Shows the progress of long steps as one line on stderr that is rewritten in place. A shared flag
 * remembers whether that line is open, so callers run EndProgress before printing anything else.
 */
#include "tools/progress.h"

#include "tools/report.h"

#include <cstdio>
#include <unistd.h>

namespace dw::cli {
namespace {

bool shown = false;

const char *StepOf(int32_t event) {
    switch (event) {
    case 100: return "Compressing";
    case 101: return "Encrypting";
    case 102: return "Drawing symbol";
    case 103: return "Printing";
    case 110: return "Decompressing";
    case 111: return "Decrypting";
    default: return nullptr;
    }
}

} // namespace

void ShowProgressLine(const std::string &text) {
    if (Quiet() || !isatty(STDERR_FILENO)) return; /* -q silences it */
    // The carriage return goes back to the line's start, and padding to 40 columns covers a longer
    // text before it.
    std::fprintf(stderr, "\r%-40s", text.c_str());
    shown = true;
}

int32_t TerminalProgress(int32_t event, int32_t value, intptr_t) {
    if (const char *step = StepOf(event)) ShowProgressLine(std::string(step) + " " + std::to_string(value) + " %");
    return 1;
}

// Calling it with no line open, or twice, prints nothing more.
void EndProgress() {
    if (shown) std::fputc('\n', stderr);
    shown = false;
}

} // namespace dw::cli
