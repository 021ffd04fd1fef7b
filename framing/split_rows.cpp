/*
 * Sizes a threaded pass in whole 4 Mpx units, so 9,000,000 pixels give at most two pieces.
 */
#include "framing/split_rows.h"

#include <algorithm>

namespace dw {

int PiecesFor(int64_t pixels) {
    const int64_t processors = std::max<int64_t>(std::thread::hardware_concurrency(), 1);
    return int(std::clamp<int64_t>(pixels / (int64_t{4} << 20), 1, std::min<int64_t>(4, processors)));
}

} // namespace dw
