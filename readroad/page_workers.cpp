#include "readroad/page_workers.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace dw {

size_t PageWorkerCount(size_t pages) {
    const size_t cores = std::max<size_t>(1, std::thread::hardware_concurrency());
    return std::min(cores, pages);
}

void RunOnPages(size_t pages, const std::function<void(size_t)> &work) {
    const size_t threads = PageWorkerCount(pages);
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t k; (k = next++) < pages;) work(k);
    };
    if (threads <= 1) return worker();
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread &thread : pool) thread.join();
}

} // namespace dw
