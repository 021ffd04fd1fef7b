/* One case of the sweep: a geometry printed and scanned once, undamaged, then read twice by
 * ReadDotweave (no hints, and the true characters per line, printer, scanner and table). */
#pragma once
#include <cstdint>
#include <string>

#include "bench/sweep/geometries.h"
#include "channel/channel.h"

namespace sweep {

struct Case {
    const Geometry *geometry = nullptr;
    dw::channel::Severity severity = dw::channel::Severity::Clean;
    uint16_t scanDpi = 300;
    bool oneBit = false;
    uint32_t seed = 0; /* payload, noise, sign of the turn and sampling phase */
    std::string key;   /* geometry id, severity, scan, depth and seed number */
};

/* How the page was made, as the channel command takes it. */
struct Channel {
    uint32_t printDpi = 0;          /* the square printer the symbol is drawn for */
    int stretchX = 1, stretchY = 1; /* a non-square printer's dots repeated to make it square */
    int phaseDots = 0;              /* printer dots added to the margin */
    double marginInches = 0;
    double rotationDegrees = 0;
};

struct CaseResult {
    Channel channel;
    int plain = 0, hinted = 0;                        /* ReadDotweave's results */
    bool plainRead = false, hintedRead = false;       /* the payload came back byte for byte */
    bool plainMisread = false, hintedMisread = false; /* success claimed with other bytes */
    double milliseconds = 0;
};

/* False with a message when the writer or the channel failed (a fault of the sweep's own). */
bool RunCase(const Case &c, CaseResult *out, std::string *error);

} // namespace sweep
