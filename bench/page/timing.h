/* Wall-clock medians of repeated runs. */
#pragma once
#include <algorithm>
#include <chrono>
#include <vector>

namespace page {

template <class T>
T Median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/* The median of `runs` timings of f(), in seconds. */
template <class F>
double MedianSeconds(int runs, F &&f) {
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return Median(seconds);
}

} // namespace page
