/*
 * Turns the numbers of the reader and the unpacker into the words a person sees. EventLine words
 * progress events while a read runs, and an empty string means that the event has no line.
 * ResultLine and ResultStatusText word the final result from the result table, with and without
 * the last step's line.
 */
#include "readroad/status_text.h"

#include "library/result_table.h"

#include <cstdio>

namespace dw {

std::string EventLine(int32_t event, int32_t value, intptr_t detail) {
    char line[256];
    switch (event) {
    case 101:
        if (value != -3) return {};
        std::snprintf(line, sizeof line, "Read line #%d - errors", int(detail));
        return line;
    case 102: return "Block header failure";
    case 103: return "Correction...";
    case 104: return "End of correction";
    case 106: {
        // For this event `detail` carries the address of eight ints, four x,y pairs, which must
        // stay valid during the call; null gives no line.
        const int32_t *c = reinterpret_cast<const int32_t *>(detail);
        if (!c) return {};
        std::snprintf(line, sizeof line, "Threshold %d Corners : (%d,%d),(%d,%d),(%d,%d),(%d,%d)", int(value), c[0],
                      c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
        return line;
    }
    case 110: std::snprintf(line, sizeof line, "Decompressing %d %%", int(value)); return line;
    case 111: std::snprintf(line, sizeof line, "Decrypting %d %%", int(value)); return line;
    case 114: return "Calculating characters per line...";
    case 115: std::snprintf(line, sizeof line, "Characters per Line:  %d", int(detail)); return line;
    case 116:
        if (value == 1)
            return "No symbol with the given characters per line or resolutions: reading again without them";
        if (value == 5) return "Reading again as a negative";
        if (value == 7) return "Reading again with the light evened out";
        if (value == 6) {
            // The remainder by 4 counts quarter turns, and 4 or more adds a mirror: 3 gives
            // "turned 270 degrees clockwise", 5 gives "turned 90 degrees clockwise after a
            // mirror", 4 the mirror alone.
            const int turn = int(detail);
            if (turn % 4 == 0) return "Reading again mirrored";
            std::snprintf(line, sizeof line, "Reading again turned %d degrees clockwise%s", 90 * (turn % 4),
                          turn >= 4 ? " after a mirror" : "");
            return line;
        }
        if (value == 4)
            std::snprintf(line, sizeof line, "Reading again in frame %d", int(detail));
        else if (value == 3)
            std::snprintf(line, sizeof line, "Reading again with %d characters per line", int(detail));
        else
            std::snprintf(line, sizeof line, "Reading again at 1/%d of the resolution", int(detail));
        return line;
    default: return {};
    }
}

std::string ResultStatusText(int32_t result) {
    const ResultEntry &entry = ResultEntryOf(result);
    return entry.statusLine != nullptr ? entry.statusLine : entry.text;
}

// An entry with its own status line replaces the step line; otherwise its text is appended to that
// line with no separator.
std::string ResultLine(int32_t result, const std::string &lastStepLine) {
    const ResultEntry &entry = ResultEntryOf(result);
    return entry.statusLine != nullptr ? entry.statusLine : lastStepLine + entry.text;
}

} // namespace dw
