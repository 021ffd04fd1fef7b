/*
 * Admits reads by their byte cost under one mutex, which guards both the held sum and its peak.
 */
#include "readroad/memory_budget.h"

#include "dotweave/dotweave.h"

#include <algorithm>

namespace dw {

uint64_t ReadCost(const PageImage &page) {
    const uint64_t pixels = uint64_t(page.width) * uint64_t(page.height);
    // Widened before multiplying, since 65,535 x 65,535 x 4 would overflow 32 bits.
    return 4 * pixels + uint64_t(page.pixels.size()) + DW_MAX_PAYLOAD;
}

void MemoryBudget::Acquire(uint64_t bytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    released_.wait(lock, [&] { return held_ == 0 || held_ + bytes <= budget_; });
    held_ += bytes;
    peak_ = std::max(peak_, held_);
}

void MemoryBudget::Release(uint64_t bytes) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        held_ -= std::min(held_, bytes);
    }
    // Waiters ask for different amounts, so all wake and each tests again whether its own fits.
    released_.notify_all();
}

uint64_t MemoryBudget::peak() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return peak_;
}

} // namespace dw
