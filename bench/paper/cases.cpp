/*
 * Holds the fixed tables of what is compared, our cell sizes and the peer symbols with their
 * capacity and size, and the two measures of how densely a symbol fills paper. Both measures take
 * sizes in printer dots and add a quiet zone on each side.
 */
#include "bench/paper/cases.h"

#include <cmath>

namespace paper {

std::vector<CellCase> OurCells() {
    /* standard: scan 600 -> 3, 400 -> 5 (square dots), 300 -> 6, 200 -> 9; compact: 400 -> 4 */
    return {{3, 600, 0}, {4, 400, 1}, {5, 400, 0}, {6, 300, 0}, {9, 200, 0}};
}

// Each cell at its own scan resolution first, then at the common one. A cell whose own resolution
// is the common one is skipped the second time, so it is not listed twice.
std::vector<DensityScan> DensityScans() {
    std::vector<DensityScan> all;
    for (const CellCase &c : OurCells()) all.push_back({c, c.scanDpi});
    for (const CellCase &c : OurCells())
        if (c.scanDpi != kCommonScanDpi) all.push_back({c, kCommonScanDpi});
    return all;
}

const char *PeerName(Peer peer) {
    switch (peer) {
    case Peer::Qr40L: return "QR 40-L";
    case Peer::Qr40M: return "QR 40-M";
    case Peer::Dm132: return "DM 132x132";
    case Peer::Dm144: return "DM 144x144";
    }
    // Reached only by a value outside the enum. With no default label, compilers can warn when a
    // new peer lacks its case.
    return "?";
}

uint32_t PeerCapacity(Peer peer) {
    switch (peer) {
    case Peer::Qr40L: return 2953;
    case Peer::Qr40M: return 2331;
    /* data codewords less the base-256 latch and its length (as much as dmtxwrite takes) */
    case Peer::Dm132: return 1302;
    case Peer::Dm144: return 1556;
    }
    return 0;
}

int PeerModules(Peer peer) {
    switch (peer) {
    case Peer::Qr40L:
    case Peer::Qr40M: return 177;
    case Peer::Dm132: return 132;
    case Peer::Dm144: return 144;
    }
    return 0;
}

std::vector<Peer> AllPeers() { return {Peer::Qr40L, Peer::Qr40M, Peer::Dm132, Peer::Dm144}; }

const std::vector<dw::channel::Severity> &AllSeverities() {
    using dw::channel::Severity;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<Severity> all = {Severity::Clean, Severity::Mild, Severity::Medium, Severity::Harsh};
    return all;
}

const char *SeverityName(dw::channel::Severity s) { return dw::channel::SeverityTable(s).name; }

double BytesPerSquareInch(uint32_t payload, int widthDots, int heightDots) {
    const double quiet = 2 * kQuietZoneMm / 25.4;
    // The cast keeps fractions of an inch, which dividing whole numbers would drop.
    const double w = widthDots / double(kPrintDpi) + quiet, h = heightDots / double(kPrintDpi) + quiet;
    return payload / (w * h);
}

int SymbolsPerA4(int widthDots, int heightDots) {
    const double w = widthDots / double(kPrintDpi) * 25.4 + 2 * kQuietZoneMm;
    const double h = heightDots / double(kPrintDpi) * 25.4 + 2 * kQuietZoneMm;
    // Each direction is rounded down before multiplying, as part of a symbol is no use: room for
    // 2.9 by 3.8 gives 2 x 3 = 6, not 11. A symbol too large in either direction gives 0, and
    // turning it sideways is not tried.
    return int(std::floor(kA4PrintableMm[0] / w)) * int(std::floor(kA4PrintableMm[1] / h));
}

} // namespace paper
