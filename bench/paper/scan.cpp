#include "bench/paper/scan.h"

#include <numeric>
#include <random>
#include <vector>

#include "bench/paper/cases.h"

namespace paper {

namespace {

/* The symbol at (px, py) inside a white bitmap `period` dots larger either way, so that every
 * draw gives a bitmap of the same size. */
std::vector<uint8_t> Shifted(const MonoBitmap &symbol, int px, int py, int period, MonoBitmap *out) {
    *out = symbol;
    out->width = symbol.width + period;
    out->height = symbol.height + period;
    out->bytesPerLine = (out->width + 7) / 8;
    std::vector<uint8_t> bits(size_t(out->bytesPerLine) * size_t(out->height), 0xFF);
    for (int y = 0; y < symbol.height; ++y) {
        const uint8_t *from = symbol.bits + size_t(y) * size_t(symbol.bytesPerLine);
        uint8_t *to = bits.data() + size_t(y + py) * size_t(out->bytesPerLine);
        for (int x = 0; x < symbol.width; ++x)
            if (!((from[x >> 3] >> (7 - (x & 7))) & 1)) to[(x + px) >> 3] &= uint8_t(~(0x80u >> ((x + px) & 7)));
    }
    out->bits = bits.data();
    return bits;
}

} // namespace

bool PrintAndScan(const MonoBitmap &symbol, const ScanRequest &request, Scan *out, std::string *error) {
    std::mt19937 draw(request.seed * 2654435761u + 17u);
    /* printer dots after which the dot grid and the scan grid line up again */
    const int period = int(kPrintDpi / std::gcd(uint32_t(kPrintDpi), uint32_t(request.scanDpi)));
    out->phaseX = int(draw() % uint32_t(period));
    out->phaseY = int(draw() % uint32_t(period));
    const bool clockwise = draw() & 1;

    MonoBitmap shifted{};
    const std::vector<uint8_t> keep = Shifted(symbol, out->phaseX, out->phaseY, period, &shifted);
    dw::channel::ChannelOptions o;
    o.severity = request.severity;
    o.printDpi = kPrintDpi;
    o.scanDpi = request.scanDpi;
    o.seed = request.seed;
    const double turn = dw::channel::SeverityTable(request.severity).rotationDegrees;
    o.rotationDegrees = clockwise ? -turn : turn;
    return dw::channel::PrintAndScan(shifted, o, &out->result, error);
}

} // namespace paper
