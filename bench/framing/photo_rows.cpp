#include "bench/framing/photo_rows.h"

#include <string_view>

namespace frames {
namespace {

using Options = dw::channel::PhotoOptions;

/* Rows whose frame is not the frontal photo's square: blur, noise and light leave its shape. */
bool ShapesTheFrame(std::string_view name) {
    for (std::string_view start : {"frontal", "tilt", "tele", "curl", "desk", "handheld", "lamp", "far"})
        if (name.substr(0, start.size()) == start) return true;
    return false;
}

} // namespace

std::vector<PhotoRow> PhotoRows() {
    std::vector<PhotoRow> rows;
    for (photo::Row &r : photo::Rows())
        if (ShapesTheFrame(r.name)) rows.push_back(std::move(r));
    /* a phone's full picture: the page is searched on a reduced copy, the frame refined on it */
    rows.push_back({"tilt 20°, cells of 6 px", [](Options &o) {
                        o.tiltDegrees = 20;
                        o.cellPixels = 6;
                    }});
    rows.push_back({"curl 5 %, cells of 6 px", [](Options &o) {
                        o.curl = 0.05;
                        o.cellPixels = 6;
                    }});
    return rows;
}

} // namespace frames
