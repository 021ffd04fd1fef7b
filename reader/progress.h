#pragma once
#include "dotweave/dotweave.h"

#include <cstdint>

namespace dw {

/* The caller's progress callback as the reader hears it: no callback answers 1, and the
 * answer 2 means the same as 1. Only an answer of 0 to a heeded event stops a read. */
class Progress {
public:
    explicit Progress(ProgressCallback callback = nullptr) : callback_(callback) {}

    int32_t Raise(int32_t event, int32_t value, intptr_t detail) const {
        if (!callback_) return 1;
        const int32_t answer = callback_(event, value, detail);
        return answer == 2 ? 1 : answer;
    }
    /* For the heeded events: true when the caller asked to stop. */
    bool Stops(int32_t event, int32_t value, intptr_t detail) const { return Raise(event, value, detail) == 0; }

private:
    ProgressCallback callback_;
};

} // namespace dw
