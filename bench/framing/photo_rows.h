#pragma once
/* The photo settings of the frame corner benchmark: the photo benchmark's rows that change
 * the frame's shape (tilts, a farther camera, curl, the desk scenes), and a phone's full
 * picture. */
#include "bench/photo/rows.h"

#include <vector>

namespace frames {

using PhotoRow = photo::Row;

std::vector<PhotoRow> PhotoRows();

} // namespace frames
