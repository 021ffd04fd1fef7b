/* The scanner's sampling: ink coverage of the printed page averaged over each
 * scan pixel, with the toner's spread around every printed dot. */
#ifndef DW_CHANNEL_AREA_AVERAGE_H
#define DW_CHANNEL_AREA_AVERAGE_H

#include <cstdint>
#include <vector>

#include "channel/print_layout.h"

namespace dw::channel {

/* Coverage in [0, 1] per scan pixel, rows top first. `scale` is scan pixels
 * per print pixel; `gain` is the spread in print pixels (0 to 1): a bare
 * print pixel takes that much ink from each inked 4-neighbour. */
std::vector<float> AreaAverage(const PrintLayout &layout, const MonoBitmap &symbol, double scale, double gain,
                               int64_t scanWidth, int64_t scanHeight);

} // namespace dw::channel

#endif
