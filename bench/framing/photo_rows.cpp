#include "bench/framing/photo_rows.h"

namespace frames {
namespace {

using Options = dw::channel::PhotoOptions;

PhotoRow Tilt(double degrees) {
    return {"tilt " + std::to_string(int(degrees)) + "°", [=](Options &o) { o.tiltDegrees = degrees; }};
}

/* The photo benchmark's desk scenes, with its options. */
std::vector<PhotoRow> Scenes() {
    return {
        {"desk (15°, defocus 0.5 cell, JPEG 80, vignetting 0.3)",
         [](Options &o) {
             o.tiltDegrees = 15;
             o.defocusCells = 0.5;
             o.jpegQuality = 80;
             o.vignetting = 0.3;
         }},
        {"handheld (20°, motion 1 cell, noise 5, JPEG 75, barrel 0.03, 3500 K)",
         [](Options &o) {
             o.tiltDegrees = 20;
             o.motionCells = 1;
             o.noiseLevels = 5;
             o.jpegQuality = 75;
             o.barrel = 0.03;
             o.kelvin = 3500;
         }},
        {"lamp (10°, curl 3 %, light falling to 0.6, 2800 K, glare 3 %)",
         [](Options &o) {
             o.tiltDegrees = 10;
             o.curl = 0.03;
             o.lightFalloff = 0.6;
             o.kelvin = 2800;
             o.glare = 0.03;
         }},
        {"far (10°, cells of 2 px, defocus 0.5 cell, noise 5)",
         [](Options &o) {
             o.tiltDegrees = 10;
             o.cellPixels = 2;
             o.defocusCells = 0.5;
             o.noiseLevels = 5;
         }},
    };
}

} // namespace

std::vector<PhotoRow> PhotoRows() {
    std::vector<PhotoRow> rows;
    for (double t : {0, 5, 10, 20, 30, 40}) rows.push_back(Tilt(t));
    for (double t : {10, 20})
        rows.push_back({"tele (3 × farther), tilt " + std::to_string(int(t)) + "°", [=](Options &o) {
                            o.distance *= 3;
                            o.tiltDegrees = t;
                        }});
    for (double percent : {2, 5, 10})
        rows.push_back({"curl " + std::to_string(int(percent)) + " %", [=](Options &o) { o.curl = percent / 100; }});
    for (PhotoRow &r : Scenes()) rows.push_back(std::move(r));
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
