/* The rows of the photo benchmark: each one photo setting, from the ordinary phone photo
 * (PhotoOptions' defaults: cells of 3 pixels, the camera 1.5 symbol sides away) on. */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "channel/photo.h"

namespace photo {

struct Row {
    std::string name;
    std::function<void(dw::channel::PhotoOptions &)> set;
};

std::vector<Row> Rows();

} // namespace photo
