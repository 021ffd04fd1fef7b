/*
 * Runs one case from seed to verdict: it makes the payload, has the writer draw the symbol, passes
 * that through the print and scan channel, and reads the one resulting page twice, without and
 * with hints. The case's seed drives the payload, the margin, the sense of the rotation and the
 * channel, so the same case can be made again. RunCase returns false only when the symbol or page
 * could not be made; a read that fails or gives wrong bytes is a result, kept in CaseResult.
 */
#include "bench/sweep/sweep_case.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "bench/paper/fresh_thread.h"
#include "bench/sweep/payload.h"
#include "dotweave/reader.h"
#include "support/owned_bitmap.h"
#include "support/page_request.h"

namespace sweep {

namespace {

/* The channel draws the symbol for one square printer: a non-square printer's bitmap has each
 * dot repeated along its coarser axis (what `gm convert -sample` does). */
std::unique_ptr<dw::OwnedBitmap> Squared(const MonoBitmap &b, int sx, int sy) {
    auto out = std::make_unique<dw::OwnedBitmap>(b.width * sx, b.height * sy);
    for (int y = 0; y < out->bitmap.height; ++y) {
        const uint8_t *from = b.bits + size_t(y / sy) * size_t(b.bytesPerLine);
        uint8_t *to = &out->pixels[size_t(y) * size_t(out->bitmap.bytesPerLine)];
        std::fill(to, to + out->bitmap.bytesPerLine, 0xFF);
        // Starts from a row of set bits and clears those whose source bit is clear, leftmost pixel
        // in the top bit. With sx = 2, x = 5 looks at source column 2 and clears mask 0x04.
        for (int x = 0; x < out->bitmap.width; ++x)
            if (!((from[(x / sx) >> 3] >> (7 - ((x / sx) & 7))) & 1)) to[x >> 3] &= uint8_t(~(0x80u >> (x & 7)));
    }
    return out;
}

struct Read {
    int code = 0;
    bool read = false, misread = false;
};

Read ReadPage(const dw::PageImage &page, const Case &c, const std::vector<uint8_t> &payload, bool hints) {
    std::vector<uint8_t> output(DW_MAX_PAYLOAD);
    ReadParams r = dw::RequestForPage(page, output.data(), uint32_t(output.size()));
    if (hints) {
        const Geometry &g = *c.geometry;
        r.charsPerLine = g.chars;
        r.printResolution = g.design.printX;
        r.scanResolution = c.scanDpi;
        r.cellTable = int16_t(g.design.table);
    }
    Read out;
    out.code = ReadDotweave(&r);
    if (out.code == DW_OK) {
        // The length goes first, so bytes are compared only when the reader claims to have written
        // that many.
        const bool same = r.outputLength == payload.size() &&
                          std::equal(payload.begin(), payload.end(), output.begin());
        out.read = same;
        out.misread = !same;
    }
    return out;
}

} // namespace

bool RunCase(const Case &c, CaseResult *out, std::string *error) {
    const auto start = std::chrono::steady_clock::now();
    const Geometry &g = *c.geometry;
    const std::vector<uint8_t> payload = PayloadBytes(c.seed, g.payload);
    GridParams p = WriterRequest(g);
    p.data = payload.data();
    uint16_t w = 0, h = 0;
    // Asks for the size again, so that the symbol drawn is the one the CSV row describes.
    if (GetGridParam(&p, &w, &h) != DW_OK || w != g.widthPx || h != g.heightPx) {
        *error = g.id + ": the writer gave another geometry";
        return false;
    }
    dw::OwnedBitmap symbol(w, h);
    if (paper::OnFreshThread([&] { return FillGrid(&p, &symbol.bitmap); }) != DW_OK) {
        *error = g.id + ": FillGrid failed";
        return false;
    }

    Channel &ch = out->channel;
    ch.printDpi = std::max(g.design.printX, g.design.printY);
    // A 200 x 400 printer gives printDpi 400, stretchX 2 and stretchY 1. The division is whole, so
    // the finer resolution must be a multiple of the coarser.
    ch.stretchX = int(ch.printDpi / g.design.printX);
    ch.stretchY = int(ch.printDpi / g.design.printY);
    std::unique_ptr<dw::OwnedBitmap> stretched;
    if (ch.stretchX > 1 || ch.stretchY > 1) stretched = Squared(symbol.bitmap, ch.stretchX, ch.stretchY);
    const MonoBitmap &square = stretched ? stretched->bitmap : symbol.bitmap;
    std::mt19937 draw(c.seed * 2654435761u + 17u);
    /* whole printer dots of margin reach every phase of the dot grid against the scan grid */
    const uint32_t period = ch.printDpi / std::gcd(ch.printDpi, uint32_t(c.scanDpi));
    // 600 dpi scanned at 300 has a period of 600 / 300 = 2 dots; 681 dpi at 300 has 681 / 3 = 227.
    ch.phaseDots = int(draw() % period);
    ch.marginInches = 0.75 + double(ch.phaseDots) / ch.printDpi;
    const double turn = dw::channel::SeverityTable(c.severity).rotationDegrees;
    // The draw comes before the test of turn, and a zero turn is never negated, which would print
    // as -0 in the CSV.
    ch.rotationDegrees = (draw() & 1) && turn != 0 ? -turn : turn;

    dw::channel::ChannelOptions o;
    o.severity = c.severity;
    o.printDpi = ch.printDpi;
    o.scanDpi = c.scanDpi;
    o.seed = c.seed;
    o.rotationDegrees = ch.rotationDegrees;
    o.marginInches = ch.marginInches;
    o.oneBit = c.oneBit;
    dw::channel::ChannelResult scan;
    if (!dw::channel::PrintAndScan(square, o, &scan, error)) return false;

    const Read plain = ReadPage(scan.page, c, payload, false);
    const Read hinted = ReadPage(scan.page, c, payload, true);
    out->plain = plain.code;
    out->plainRead = plain.read;
    out->plainMisread = plain.misread;
    out->hinted = hinted.code;
    out->hintedRead = hinted.read;
    out->hintedMisread = hinted.misread;
    // Covers the whole case, drawing and channel included, not just the two reads.
    out->milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return true;
}

} // namespace sweep
