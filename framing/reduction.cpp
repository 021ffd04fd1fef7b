/* How much smaller a copy of the page the search runs on. The search's cost follows the
 * pixels it looks at, and a symbol's cells need only a few pixels each to show their
 * texture; but its map cells grow with the reduction, and a symbol must span ten of them to
 * be analysed. Reducing A4 at 300 dpi twice and at 600 dpi four times leaves the same copy,
 * about 1240 x 1750 pixels, in which a symbol 360 page pixels across (3 cm at 300 dpi) is
 * still found; smaller ones are looked for on the page itself. */
#include "framing/framer.h"

#include <algorithm>

namespace dw {

int ReductionFor(uint16_t width, uint16_t height) {
    const int side = std::max(width, height);
    return side >= 4800 ? 4 : side >= 2000 ? 2 : 1;
}

bool EnlargedWhenNothingFound(uint16_t width, uint16_t height) { return std::max(width, height) <= 1000; }

} // namespace dw
