#pragma once
/* A picture of one read for a person: the page, every candidate frame the locator found,
 * the frame taken, and the read-status map painted over the symbol. */
#include "imaging/page_image.h"
#include "sheets/debug_legend.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dw::sheets {

struct ReadTrace {
    std::vector<std::vector<int32_t>> candidates; /* 8 coordinates each: TL, TR, BR, BL */
    bool frameTaken = false;
    int32_t frame[8] = {}; /* TL, TR, BL, BR as the reader reports them */
    /* An enlarged or halved copy of the page, when the reader read one, puts the frame in
     * its own coordinates: page = offset + frame * scale. */
    double scale = 1, offsetX = 0, offsetY = 0;
    int halving = 1;     /* the read that ended was of the page halved this many times over */
    bool turned = false; /* it was of the area around a frame turned upright: not placed */
    uint16_t charsPerLine = 0;
    uint32_t dataLines = 0;
    std::vector<uint8_t> status; /* read-status map, one byte per data byte, when sampled */
};

/* Finds how the frame's coordinates sit on the page: scaled back when the read was of a
 * halved page, else, when the reader read an enlarged copy, from the candidate whose size,
 * enlarged by 5/4 or 3/2, matches the frame's, unless one matches it as it is. A frame of a
 * turned read is not placed (the picture shows the candidates only). */
void PlaceFrameOnPage(ReadTrace *trace);

/* The colours of the picture and what each means, as its legend shows them. */
const std::vector<LegendEntry> &DebugLegend();

/* The picture, with the key to its colours in a strip below the page; false with a
 * message when it cannot be written. A page so large that the strip would take the picture
 * past the image limits (image_limits.h) is drawn without it, and *note says so. */
bool WriteDebugImage(const std::string &path, const PageImage &page, const ReadTrace &trace, std::string *error,
                     std::string *note = nullptr);

} // namespace dw::sheets
