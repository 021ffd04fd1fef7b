#pragma once
/* The passes over every pixel of a large page, split into row ranges that run on threads of
 * their own. Each piece writes its own rows or its own totals, so the result is the same
 * whatever the split. */
#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace dw {

/* Into how many pieces a pass over `pixels` pixels splits: one per 4 Mpx, at most 4 and at
 * most the processors the system reports; 1 for small pages, where a thread costs more
 * than it saves. */
inline int PiecesFor(int64_t pixels) {
    const int64_t processors = std::max<int64_t>(std::thread::hardware_concurrency(), 1);
    return int(std::clamp<int64_t>(pixels / (int64_t{4} << 20), 1, std::min<int64_t>(4, processors)));
}

/* Calls work(piece, first, last) for `pieces` contiguous ranges covering [0, count), the
 * first on the calling thread; a piece whose thread cannot be started runs there too. The
 * work must not throw. */
template <class Work>
void InPieces(int pieces, int64_t count, Work work) {
    if (pieces < 1) pieces = 1;
    std::vector<std::thread> threads;
    for (int p = 1; p < pieces; ++p) {
        const int64_t first = count * p / pieces, last = count * (p + 1) / pieces;
        try {
            threads.emplace_back([&work, p, first, last] { work(p, first, last); });
        } catch (const std::system_error &) {
            work(p, first, last);
        }
    }
    work(0, 0, count / pieces);
    for (std::thread &t : threads) t.join();
}

} // namespace dw
