#include "readroad/page_workers.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace dw {

size_t PageWorkerCount(size_t pages) {
    /* the cores this process may run on (taskset, a container's CPU set), else all */
    size_t cores = std::thread::hardware_concurrency();
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = size_t(CPU_COUNT(&allowed));
    return std::min(std::max<size_t>(1, cores), pages);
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
