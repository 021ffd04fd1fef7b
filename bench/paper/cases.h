/* What the paper benchmark measures: the cell sizes a 600 dpi printer reaches through the cell
 * tables, the scan resolution that gives each, and the symbols of the peers. */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "channel/channel.h"

namespace paper {

inline constexpr uint16_t kPrintDpi = 600;
inline constexpr double kQuietZoneMm = 2.0;
/* An A4 sheet less 10 mm of unprintable border on every side. */
inline constexpr double kA4PrintableMm[2] = {190.0, 277.0};

/* One cell size of ours: printer dots per cell, the scan resolution that gives it and the table. */
struct CellCase {
    int dots;
    uint16_t scanDpi;
    uint16_t table; /* 0 standard, 1 compact */
};

/* Every cell size the two tables give at 600 dpi print, smallest first. */
std::vector<CellCase> OurCells();

/* The scan resolution every cell size is also measured at: 300 dpi, the usual scanner setting,
 * where a 3-dot cell made for a 600 dpi scan is 1.5 scan pixels. */
inline constexpr uint16_t kCommonScanDpi = 300;

/* One density axis point: a cell size and the resolution its page is scanned at. */
struct DensityScan {
    CellCase cell;
    uint16_t scanDpi;
};

/* Each cell size at the scan resolution its table names, then every one that names another at
 * 300 dpi (the 6-dot cell is on both axes with one set of pages). */
std::vector<DensityScan> DensityScans();

enum class Peer { Qr40L, Qr40M, Dm132, Dm144 };
const char *PeerName(Peer peer);
/* Random binary bytes that fill the symbol exactly. */
uint32_t PeerCapacity(Peer peer);
/* Modules along one side. */
int PeerModules(Peer peer);
std::vector<Peer> AllPeers();

const std::vector<dw::channel::Severity> &AllSeverities();
const char *SeverityName(dw::channel::Severity s);

/* Bytes per square inch of a symbol of w x h printer dots with its quiet zone. */
double BytesPerSquareInch(uint32_t payload, int widthDots, int heightDots);
/* How many w x h symbols with their quiet zones tile the printable part of an A4 sheet. */
int SymbolsPerA4(int widthDots, int heightDots);

} // namespace paper
