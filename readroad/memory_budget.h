#pragma once
/* What the page reads of one call may hold at once: a page is read only when the memory
 * its read takes fits beside what the reads under way take, or when none is under way
 * (a page larger than the whole budget is then read alone). The workers of a call are
 * bounded by the cores and by this budget together. */
#include "imaging/page_image.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace dw {

/* The budget of a call unless one is asked for: 1 GiB. */
inline constexpr uint64_t kDefaultMemoryBudget = uint64_t{1} << 30;

/* What reading the page takes: the page, the reader's working copies of it (its enlarged
 * and turned reads, taken as four bytes a pixel) and the largest payload. */
uint64_t ReadCost(const PageImage &page);

class MemoryBudget {
public:
    explicit MemoryBudget(uint64_t bytes) : budget_(bytes) {}
    MemoryBudget(const MemoryBudget &) = delete;
    MemoryBudget &operator=(const MemoryBudget &) = delete;

    /* Waits until `bytes` fit beside what is held, or nothing is held; then holds them. */
    void Acquire(uint64_t bytes);
    void Release(uint64_t bytes);
    /* The most held at once so far. */
    uint64_t peak() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable released_;
    const uint64_t budget_;
    uint64_t held_ = 0;
    uint64_t peak_ = 0;
};

/* Holds a page's cost in the budget for as long as it lives. */
class BudgetHold {
public:
    BudgetHold(MemoryBudget &budget, uint64_t bytes) : budget_(budget), bytes_(bytes) { budget_.Acquire(bytes_); }
    ~BudgetHold() { budget_.Release(bytes_); }
    BudgetHold(const BudgetHold &) = delete;
    BudgetHold &operator=(const BudgetHold &) = delete;

private:
    MemoryBudget &budget_;
    uint64_t bytes_;
};

} // namespace dw
