/*
 * Builds the list of photo settings, pairing each printed name with a function that changes some
 * fields of a PhotoOptions. RunTrial sets the cell size and the seed on a default PhotoOptions
 * before it calls that function, so whatever a row leaves alone keeps its ordinary value. The list
 * goes from the untouched frontal photo through single faults and a few pairs to scenes that mix
 * more, and the table is printed in this order. The names are also what --only searches, so
 * renaming a row changes what it selects.
 */
#include "bench/photo/rows.h"

namespace photo {

namespace {

using Options = dw::channel::PhotoOptions;

// The lambda copies `degrees`, since it is called long after this function has returned. The name
// drops a fraction: 7.5 would be labelled "tilt 7°".
Row Tilt(double degrees) {
    return {"tilt " + std::to_string(int(degrees)) + "°", [=](Options &o) { o.tiltDegrees = degrees; }};
}

/* The scenes of a phone on a desk that the reader must meet, each several faults at once. */
std::vector<Row> Scenes() {
    // Shared by the first two scenes, so that they differ in the tilt alone.
    auto desk = [](Options &o) {
        o.defocusCells = 0.5;
        o.jpegQuality = 80;
        o.vignetting = 0.3;
    };
    // The values in these names are typed by hand, so a changed setting needs its name changed
    // too; "curl 3 %" stands for 0.03 in the options.
    return {
        {"desk photo (15°, defocus 0.5 cell, JPEG 80, vignetting 0.3)",
         [=](Options &o) {
             desk(o);
             o.tiltDegrees = 15;
         }},
        {"the same, held flat", desk},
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

std::vector<Row> Rows() {
    // The frontal row still needs a function, if an empty one, because calling an unset
    // std::function throws.
    std::vector<Row> rows = {{"frontal", [](Options &) {}}};
    for (double t : {3, 5, 7, 10, 20, 30, 40}) rows.push_back(Tilt(t));
    for (double t : {10, 20})
        rows.push_back({"tele (3 × farther), tilt " + std::to_string(int(t)) + "°", [=](Options &o) {
                            // Multiplied and not set, so the row follows the default distance: 1.5
                            // symbol sides become 4.5.
                            o.distance *= 3;
                            o.tiltDegrees = t;
                        }});
    // The label stands beside its number because std::to_string would turn 1.5 into "1.500000".
    for (const auto &[name, px] : {std::pair{"1.5", 1.5}, {"2", 2.0}, {"4", 4.0}})
        rows.push_back({std::string("cell ") + name + " px", [px](Options &o) { o.cellPixels = px; }});
    for (const auto &[name, cells] : {std::pair{"0.5", 0.5}, {"1", 1.0}, {"1.5", 1.5}})
        rows.push_back({std::string("defocus ") + name + " cell", [cells](Options &o) { o.defocusCells = cells; }});
    rows.push_back({"cell 2 px, defocus 1 cell", [](Options &o) {
                        o.cellPixels = 2;
                        o.defocusCells = 1;
                    }});
    for (double cells : {1, 2, 3})
        rows.push_back({"motion " + std::to_string(int(cells)) + (cells == 1 ? " cell" : " cells"),
                        [=](Options &o) { o.motionCells = cells; }});
    for (double levels : {5, 10, 20})
        rows.push_back({"noise " + std::to_string(int(levels)), [=](Options &o) { o.noiseLevels = levels; }});
    // The option takes a share, the name a percentage: 5 gives "curl 5 %" and 0.05.
    for (double percent : {2, 5, 10})
        rows.push_back({"curl " + std::to_string(int(percent)) + " %", [=](Options &o) { o.curl = percent / 100; }});
    rows.push_back({"barrel 0.05", [](Options &o) { o.barrel = 0.05; }});
    rows.push_back({"vignetting 0.5", [](Options &o) { o.vignetting = 0.5; }});
    rows.push_back({"uneven light (falling to 0.6)", [](Options &o) { o.lightFalloff = 0.6; }});
    rows.push_back({"warm light (3000 K)", [](Options &o) { o.kelvin = 3000; }});
    rows.push_back({"JPEG 50", [](Options &o) { o.jpegQuality = 50; }});
    rows.push_back({"glare 6 %", [](Options &o) { o.glare = 0.06; }});
    for (Row &r : Scenes()) rows.push_back(std::move(r));
    return rows;
}

} // namespace photo
