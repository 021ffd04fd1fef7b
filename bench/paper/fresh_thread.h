/* The writer's filler generator keeps its state per thread from one FillGrid to the next, so a
 * symbol's filler bytes depend on what the thread drew before. Drawing each symbol on a thread of
 * its own makes it the one `dotweave encode` (a fresh process) draws, whatever the worker order. */
#pragma once
#include <thread>

namespace paper {

template <class F>
auto OnFreshThread(F &&f) -> decltype(f()) {
    decltype(f()) result{};
    std::thread([&] { result = f(); }).join();
    return result;
}

} // namespace paper
