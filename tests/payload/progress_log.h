#pragma once
/* Records progress events; ProgressCallback has no user pointer, so the log is per thread. */
#include <cstdint>
#include <vector>

namespace dw::test {

struct ProgressLog {
    std::vector<int32_t> events, values;
    int32_t answer = 1;         /* the answer to give */
    size_t refuseAt = SIZE_MAX; /* the call (0-based) that answers refusal instead */
    int32_t refusal = 0;

    static ProgressLog *&Current() {
        thread_local ProgressLog *log = nullptr;
        return log;
    }
    static int32_t Callback(int32_t event, int32_t value, intptr_t detail) {
        ProgressLog &log = *Current();
        (void)detail;
        log.events.push_back(event);
        log.values.push_back(value);
        return log.events.size() - 1 == log.refuseAt ? log.refusal : log.answer;
    }
    ProgressLog() { Current() = this; }
    ~ProgressLog() { Current() = nullptr; }
};

} // namespace dw::test
