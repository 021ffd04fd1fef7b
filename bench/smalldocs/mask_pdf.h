/* A one-page A4 PDF holding a 1-bit picture drawn in black as an image mask, placed and scaled
 * in points, without smoothing: a picture printed at any size the way a PDF viewer or a printer
 * driver scales it. */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace smalldocs {

/* An A4 page in PDF points (1/72 inch). */
inline constexpr double kA4Points[2] = {595.275591, 841.889764};

struct MaskPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> dark; /* width * height, rows top first, nonzero = black */
};

/* Where the picture goes: its top left corner from the page's top left corner, and its size. */
struct Placement {
    double leftPt = 0, topPt = 0, widthPt = 0, heightPt = 0;
};

bool WriteMaskPdf(const std::string &file, const MaskPicture &picture, const Placement &where);

} // namespace smalldocs
