/* Runs independent trials on a few worker threads. */
#pragma once
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace paper {

inline void RunParallel(const std::vector<std::function<void()>> &tasks, int workers) {
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < std::max(1, workers); ++i)
        threads.emplace_back([&] {
            for (size_t k; (k = next++) < tasks.size();) tasks[k]();
        });
    for (std::thread &t : threads) t.join();
}

} // namespace paper
