/* Pages read at once and what they hold: results delivered in page order on the calling
 * thread while the workers never run further ahead than their window; reads within a
 * memory budget; a read keeps a buffer of its payload's size only. */
#include "readroad/memory_budget.h"
#include "readroad/page_workers.h"
#include "readroad/payload_buffer.h"
#include "readroad/read_road.h"
#include "tests/readroad/fake_front_end.h"
#include "tests/readroad/symbol_file.h"
#include "tests/support/random_bytes.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

namespace dw {
namespace {

// Each worker count is paired with each page count, from no pages at all up to 300, far more than
// the workers. The work callback records how far it runs ahead of delivery, and the delivery
// callback records order and thread, so the checks after the run see both sides.
TEST(OrderedPages, DeliveredInOrderOnTheCallingThreadWithABoundedReadAhead) {
    for (size_t workers : {size_t(1), size_t(3), size_t(8)})
        for (size_t pages : {size_t(0), size_t(1), size_t(5), size_t(300)}) {
            SCOPED_TRACE(std::to_string(workers) + " workers, " + std::to_string(pages) + " pages");
            const size_t window = kPagesAheadPerWorker * PageWorkerCount(pages, workers);
            // Sized once and not grown, since atomics can be neither copied nor moved. A count per
            // page shows a page worked twice as well as one skipped.
            std::vector<std::atomic<int>> worked(pages);
            std::atomic<size_t> delivered{0}, furthestAhead{0};
            std::vector<size_t> order;
            const std::thread::id caller = std::this_thread::get_id();
            // A plain bool, like the plain vector above it: both are touched in the delivery
            // callback alone, which has to run on the calling thread, so they need no lock.
            bool allOnCaller = true;
            RunOnPagesInOrder(
                pages, workers,
                [&](size_t k) {
                    ++worked[k];
                    // The lead over delivery: page 5 with 2 delivered is 3 ahead. The min keeps
                    // the unsigned subtraction from wrapping should delivery ever have passed k.
                    const size_t ahead = k - std::min(k, delivered.load());
                    // Raises the shared maximum without a lock. A failed exchange reloads seen
                    // with the current value, so the loop ends once this lead is stored or another
                    // thread has stored one at least as large.
                    for (size_t seen = furthestAhead; ahead > seen && !furthestAhead.compare_exchange_weak(seen, ahead);) {
                    }
                    // Pages 0, 7, 14 and so on take longer, so later pages tend to finish first
                    // and have to be held back for their turn.
                    if (k % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
                },
                [&](size_t k) {
                    allOnCaller = allOnCaller && std::this_thread::get_id() == caller;
                    EXPECT_EQ(worked[k].load(), 1) << "delivered once done: " << k;
                    order.push_back(k);
                    if (k % 5 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
                    // Counted last, after the pause, so a page still being delivered counts as
                    // undelivered in the workers' lead.
                    ++delivered;
                });
            ASSERT_EQ(order.size(), pages);
            for (size_t k = 0; k < pages; ++k) {
                EXPECT_EQ(order[k], k);
                EXPECT_EQ(worked[k].load(), 1) << k;
            }
            EXPECT_TRUE(allOnCaller);
            // Strictly less, because a window of n pages counts the next page to deliver, whose
            // lead is 0, so the largest lead is n - 1. The max keeps the comparison meaningful
            // should the window be 0 for no pages.
            EXPECT_LT(furthestAhead.load(), std::max<size_t>(window, 1));
        }
}

TEST(OrderedPages, WorkersAreThoseAskedOrOnePerCore) {
    EXPECT_EQ(PageWorkerCount(100, 15), 15u);
    EXPECT_EQ(PageWorkerCount(4, 15), 4u) << "never more than pages";
    EXPECT_EQ(PageWorkerCount(100, 1), 1u);
    // Asking for 0 workers means the default, the same count as leaving the argument out.
    EXPECT_EQ(PageWorkerCount(100, 0), PageWorkerCount(100));
    EXPECT_GE(PageWorkerCount(0, 0), 1u);
}

TEST(MemoryBudgetTest, AReadWaitsUntilItFitsAndALargeOneRunsAlone) {
    MemoryBudget budget(1000);
    // Held through a pointer so that it can be given back in the middle of the test, while the
    // other two keep their 600 to the end.
    auto first = std::make_unique<BudgetHold>(budget, 300);
    const BudgetHold second(budget, 300), third(budget, 300);
    EXPECT_EQ(budget.peak(), 900u);
    std::atomic<bool> fourthHeld{false};
    std::thread fourth([&] {
        const BudgetHold hold(budget, 300);
        fourthHeld = true;
    });
    // Gives the thread time to reach its hold and block there.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(fourthHeld) << "1,200 would not fit in 1,000";
    first.reset();
    fourth.join();
    EXPECT_TRUE(fourthHeld);
    // The fourth took the place of the first: 600 + 300 is 900 again, so the peak has not moved.
    EXPECT_EQ(budget.peak(), 900u);

    MemoryBudget small(1000);
    {
        const BudgetHold large(small, 5000);
        EXPECT_EQ(small.peak(), 5000u) << "more than the budget, read when nothing else is";
    }
    PageImage page = BlankPage(100, 50, 8);
    // 100 x 50 pixels at 8 bits are 5,000 bytes, so the cost is 25,000 plus the largest payload.
    EXPECT_EQ(ReadCost(page), 4u * 5000 + 5000 + DW_MAX_PAYLOAD);
}

TEST(MemoryBudgetTest, ManyReadersTogetherNeverHoldMoreThanTheBudget) {
    MemoryBudget budget(1000);
    std::atomic<int> holding{0}, mostAtOnce{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int k = 0; k < 20; ++k) {
                const BudgetHold hold(budget, 300);
                // Counted after the hold is taken and uncounted before it is released at the end
                // of the scope, so the count cannot exceed the real number of holders.
                const int now = ++holding;
                for (int seen = mostAtOnce; now > seen && !mostAtOnce.compare_exchange_weak(seen, now);) {
                }
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                --holding;
            }
        });
    for (std::thread &thread : threads) thread.join();
    // Three holds of 300 make 900; a fourth would make 1,200, over the budget of 1,000.
    EXPECT_LE(budget.peak(), 900u);
    EXPECT_LE(mostAtOnce.load(), 3);
}

TEST(PageResults, AReadKeepsABufferOfItsPayloadsSizeOnly) {
    const std::vector<uint8_t> kept = KeptPayload(PayloadBuffer(), 123);
    EXPECT_EQ(kept.size(), 123u);
    EXPECT_EQ(kept.capacity(), 123u);
    EXPECT_EQ(PayloadBuffer().size(), DW_MAX_PAYLOAD);

    const std::string dir = test::MakeTempDir("dotweave-page-results");
    const std::vector<uint8_t> payload = test::PackedPayload(test::RandomBytes(700, 5), "small.bin");
    ASSERT_TRUE(test::WriteSymbolFile(dir + "/symbol.png", payload));
    std::string error;
    ASSERT_TRUE(SavePageImage(dir + "/blank.png", BlankPage(300, 300, 8), &error)) << error;
    for (const auto &[name, size] : {std::pair<std::string, size_t>{"symbol.png", payload.size()}, {"blank.png", 0}}) {
        test::FakeFrontEnd front;
        // Kept in a variable because the road holds a reference to it; a temporary would be gone
        // before the read.
        const FrontEnd ends = front.Ends();
        ReadRoad road(ends);
        ASSERT_EQ(road.LoadImage(dir + "/" + name), 1);
        road.ReadSymbol(ReadOptions{});
        EXPECT_EQ(road.decoded().size(), size) << name;
        // For the blank page this means a capacity of 0: a failed read must not leave the
        // full-size buffer behind.
        EXPECT_EQ(road.decoded().capacity(), size) << name << ": no capacity beyond what was read";
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace dw
