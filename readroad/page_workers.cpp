#include "readroad/page_workers.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace dw {
namespace {

/* The pages handed out, the pages done and the pages delivered, of RunOnPagesInOrder. */
class OrderedPages {
public:
    OrderedPages(size_t pages, size_t window) : done_(pages, false), window_(window) {}

    /* The next page to work on, waiting while it is too far ahead (unless `wait` is false:
     * then false at once); false when none is left. */
    bool Take(size_t *page, bool wait = true) {
        std::unique_lock<std::mutex> lock(mutex_);
        const auto free = [&] { return next_ >= done_.size() || next_ < delivered_ + window_; };
        if (wait) changed_.wait(lock, free);
        if (next_ >= done_.size() || !free()) return false;
        *page = next_++;
        return true;
    }
    void Done(size_t page) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_[page] = true;
        }
        changed_.notify_all();
    }
    /* On the calling thread: whether page `delivered_` is done (waiting for it when `wait`). */
    bool Ready(bool wait) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wait) changed_.wait(lock, [&] { return done_[delivered_]; });
        return delivered_ < done_.size() && done_[delivered_];
    }
    size_t Delivering() const { return delivered_; }
    void Delivered() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            ++delivered_;
        }
        changed_.notify_all();
    }
    bool AllDelivered() const { return delivered_ >= done_.size(); }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<bool> done_;
    size_t next_ = 0;
    size_t delivered_ = 0; /* written on the calling thread only, under the lock */
    const size_t window_;
};

} // namespace

size_t PageWorkerCount(size_t pages, size_t asked) {
    size_t cores = asked;
    if (cores == 0) {
        /* the cores this process may run on (taskset, a container's CPU set), else all */
        cores = std::thread::hardware_concurrency();
        cpu_set_t allowed;
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = size_t(CPU_COUNT(&allowed));
    }
    return std::min(std::max<size_t>(1, cores), std::max<size_t>(1, pages));
}

void RunOnPages(size_t pages, const std::function<void(size_t)> &work) {
    const size_t threads = std::min(PageWorkerCount(pages), pages);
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

void RunOnPagesInOrder(size_t pages, size_t workers, const std::function<void(size_t)> &work,
                       const std::function<void(size_t)> &deliver) {
    if (pages == 0) return;
    const size_t threads = PageWorkerCount(pages, workers);
    OrderedPages order(pages, kPagesAheadPerWorker * threads);
    auto worker = [&] {
        for (size_t k; order.Take(&k);) work(k), order.Done(k);
    };
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
    /* the calling thread delivers what is done, and reads a page itself while none is */
    while (!order.AllDelivered()) {
        /* it never waits to take one: only it can move the window on */
        if (size_t k; !order.Ready(false) && order.Take(&k, false)) {
            work(k), order.Done(k);
            continue;
        }
        order.Ready(true);
        deliver(order.Delivering());
        order.Delivered();
    }
    for (std::thread &thread : pool) thread.join();
}

} // namespace dw
