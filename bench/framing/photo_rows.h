#pragma once
/* The photo settings of the frame corner benchmark: tilts, a farther camera, curl and the
 * desk scenes of the photo benchmark, each a change to PhotoOptions' ordinary photo. */
#include "channel/photo.h"

#include <functional>
#include <string>
#include <vector>

namespace frames {

struct PhotoRow {
    std::string name;
    std::function<void(dw::channel::PhotoOptions &)> set;
};

std::vector<PhotoRow> PhotoRows();

} // namespace frames
