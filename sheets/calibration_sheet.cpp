/*
 * Works out which cell sizes a print resolution allows and draws a sheet that shows them.
 * CalibrationSymbols tries each scan resolution with both cell tables and keeps the distinct
 * sizes. DrawCalibrationSheet then draws each symbol into a bitmap of its own while it assigns
 * places row by row, because the sheet's height is known only after the last row. Only then is the
 * sheet allocated, whitened and filled through Sheet, which turns positions in inches into printer
 * dots.
 */
#include "sheets/calibration_sheet.h"

#include "dotweave/writer.h"

#include <algorithm>
#include <cmath>

namespace dw::sheets {
namespace {

/* Every symbol has the same shape in cells, 16 characters by 48 data lines: large enough
 * for the frame locator at the coarsest scan, small enough for five of them on a sheet. */
constexpr uint16_t kChars = 16;
// Request announces this length and Payload pads to it; the two must agree, because FillGrid is
// handed the data with that length.
constexpr uint32_t kPayloadBytes = 360;
constexpr uint16_t kScans[] = {200, 300, 400, 600};

// Draws on a bitmap it does not own and that must outlive it. Pixels are written only through Set,
// which drops those outside the bitmap. Rulers and checkerboards only make dots black, so the
// bitmap has to be white beforehand.
class Sheet {
public:
    Sheet(OwnedBitmap &bitmap, uint16_t dpiX, uint16_t dpiY) : bm_(bitmap), dpiX_(dpiX), dpiY_(dpiY) {}

    // The two directions have their own resolution: 0.5 in at 600 x 300 dpi is 300 dots across but
    // 150 down.
    int32_t X(double inches) const { return int32_t(std::lround(inches * dpiX_)); }
    int32_t Y(double inches) const { return int32_t(std::lround(inches * dpiY_)); }

    /* Black over [x0, x1) × [y0, y1), clipped to the sheet. */
    void Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0);
        x1 = std::min(x1, bm_.bitmap.width), y1 = std::min(y1, bm_.bitmap.height);
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) Set(x, y, false);
    }
    // Copies white dots as well as black, so the symbol replaces whatever lay beneath it.
    void Copy(const MonoBitmap &from, int32_t atX, int32_t atY) {
        for (int32_t y = 0; y < from.height; ++y)
            for (int32_t x = 0; x < from.width; ++x)
                Set(atX + x, atY + y, (from.bits[size_t(y) * from.bytesPerLine + x / 8] >> (7 - x % 8)) & 1);
    }

    /* A ruler `lengthIn` long from (x, y): along x when horizontal, else along y. Millimetre
     * ticks on one side (long every 10 mm, middle every 5), tenth-inch ticks on the other
     * (long every inch, middle every half). */
    void Ruler(double xIn, double yIn, double lengthIn, bool horizontal) {
        // About 1/300 in thick: 2 dots at 600 dpi, and at least 1 dot at 200 dpi, where the
        // division gives 0.
        const int32_t line = std::max(1, dpiX_ / 300);
        auto tick = [&](double at, double length,
                        int side) { /* side -1: mm, +1: inch */
                                    // Millimetre ticks run from -length to 0, above or left of the
                                    // ruler's line; inch ticks run from 0 to length on the other
                                    // side.
                                    const double from = side < 0 ? -length : 0, to = side < 0 ? 0 : length;
                                    if (horizontal)
                                        Fill(X(xIn + at), Y(yIn + from), X(xIn + at) + line, Y(yIn + to) + line);
                                    else
                                        Fill(X(xIn + from), Y(yIn + at), X(xIn + to) + line, Y(yIn + at) + line);
        };
        if (horizontal)
            Fill(X(xIn), Y(yIn), X(xIn + lengthIn) + line, Y(yIn) + line);
        else
            Fill(X(xIn), Y(yIn), X(xIn) + line, Y(yIn + lengthIn) + line);
        // Both ends are included: a ruler of 6.5 in is 165.1 mm and gets ticks 0 to 165.
        for (int mm = 0; mm <= int(lengthIn * 25.4); ++mm)
            tick(mm / 25.4, (mm % 10 == 0 ? 4.0 : mm % 5 == 0 ? 2.5 : 1.5) / 25.4, -1);
        for (int tenth = 0; tenth <= int(lengthIn * 10); ++tenth)
            tick(tenth / 10.0, tenth % 10 == 0 ? 0.15 : tenth % 5 == 0 ? 0.1 : 0.05, +1);
    }

    /* A square patch, sizeIn wide, of black and white squares of n × n printer dots. */
    void Checkerboard(double xIn, double yIn, double sizeIn, int n) {
        // With n = 2, dots 0 and 1 of the first row are black, 2 and 3 white; the pattern inverts
        // after two rows.
        const int32_t x0 = X(xIn), y0 = Y(yIn), w = X(sizeIn), h = Y(sizeIn);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if ((x / n + y / n) % 2 == 0) Set(x0 + x, y0 + y, false);
    }

private:
    // The leftmost dot is the byte's highest bit, and a set bit is white.
    void Set(int32_t x, int32_t y, bool white) {
        if (x < 0 || y < 0 || x >= bm_.bitmap.width || y >= bm_.bitmap.height) return;
        uint8_t &byte = bm_.pixels[size_t(y) * bm_.bitmap.bytesPerLine + x / 8];
        const uint8_t mask = uint8_t(0x80u >> (x % 8));
        byte = white ? (byte | mask) : (byte & ~mask);
    }

    OwnedBitmap &bm_;
    int dpiX_, dpiY_;
};

// Callers build a fresh request for each symbol, because GetGridParam works on it and they read
// the grid from it afterwards. The data pointer stays null here and must be set before FillGrid.
GridParams Request(const CalibrationSymbol &s, uint16_t printX, uint16_t printY) {
    GridParams p{};
    p.scanResolution = s.scanDpi;
    p.printResolutionX = printX;
    p.printResolutionY = printY;
    p.requestedCharsPerLine = kChars;
    p.dataLength = kPayloadBytes;
    p.minEccLevel = 20;
    p.cellTable = s.compact ? 1 : 0;
    return p;
}

// The label, a newline and then letters up to the fixed length. The newline lets ReadLabel find
// the label's end; the letter follows from the position, so byte 100 is 'a' + 22 = 'w'.
std::vector<uint8_t> Payload(const std::string &label) {
    std::vector<uint8_t> payload(label.begin(), label.end());
    payload.push_back('\n');
    while (payload.size() < kPayloadBytes) payload.push_back(uint8_t('a' + payload.size() % 26));
    return payload;
}

} // namespace

// The text is also what ReadLabel looks for, so its opening words must match the prefix in the
// reading code, and it must not contain a newline.
std::string CalibrationSymbol::Label(uint16_t printX, uint16_t printY) const {
    return "dotweave calibration: " + std::to_string(dotsX) + " x " + std::to_string(dotsY) + " dots per cell (" +
           std::to_string(printX) + " x " + std::to_string(printY) + " dpi print, " + std::to_string(scanDpi) +
           " dpi scan, " + (compact ? "compact" : "standard") + " table)";
}

std::vector<CalibrationSymbol> CalibrationSymbols(uint16_t printX, uint16_t printY) {
    std::vector<CalibrationSymbol> symbols;
    for (bool compact : {false, true})
        for (uint16_t scan : kScans) {
            CalibrationSymbol s{0, 0, scan, compact};
            GridParams p = Request(s, printX, printY);
            uint16_t width = 0, height = 0;
            // A combination that gives no grid is left out, and the others still go on the sheet.
            if (GetGridParam(&p, &width, &height) != DW_OK) continue;
            // Works the cell size back from the symbol's size: a width of 416 with 16 characters
            // gives (416 - 32) / 128 = 3 dots. Down the symbol, 3 lines take 4 rows of cells, so
            // 48 lines are 64 rows and a height of 224 gives 3 as well.
            s.dotsX = (width - 32) / (p.charsPerLine * 8);
            s.dotsY = (height - 32) / (p.lines * 4 / 3);
            // The first entry of a size is kept, so the standard table goes before the compact one
            // and a lower scan resolution before a higher one.
            const bool known = std::any_of(symbols.begin(), symbols.end(), [&](const CalibrationSymbol &o) {
                return o.dotsX == s.dotsX && o.dotsY == s.dotsY;
            });
            if (!known) symbols.push_back(s);
        }
    std::sort(symbols.begin(), symbols.end(), [](const CalibrationSymbol &a, const CalibrationSymbol &b) {
        return a.dotsX * a.dotsY < b.dotsX * b.dotsY;
    });
    return symbols;
}

std::unique_ptr<OwnedBitmap> DrawCalibrationSheet(uint16_t printX, uint16_t printY, std::string *error) {
    const std::vector<CalibrationSymbol> symbols = CalibrationSymbols(printX, printY);
    if (symbols.empty()) {
        *error = "the cell tables offer no cell size at " + std::to_string(printX) + " x " + std::to_string(printY) +
                 " dpi";
        return nullptr;
    }
    /* the symbols first, to learn how high the sheet must be */
    constexpr double kWidthIn = 7.0, kSymbolsTopIn = 1.5, kGapIn = 0.3;
    // Places are kept in inches and the bitmaps are held here until the sheet exists to copy them
    // to.
    struct Placed {
        std::unique_ptr<OwnedBitmap> bitmap;
        double xIn, yIn;
    };
    std::vector<Placed> placed;
    double x = 0.6, y = kSymbolsTopIn, rowHeight = 0;
    for (const CalibrationSymbol &s : symbols) {
        GridParams p = Request(s, printX, printY);
        uint16_t width = 0, height = 0;
        if (int32_t r = GetGridParam(&p, &width, &height); r != DW_OK) return *error = "no symbol", nullptr;
        auto bitmap = std::make_unique<OwnedBitmap>(width, height);
        const std::vector<uint8_t> payload = Payload(s.Label(printX, printY));
        // The request only points at the payload, which therefore has to live until FillGrid has
        // returned.
        p.data = payload.data();
        if (FillGrid(&p, &bitmap->bitmap) != DW_OK)
            return *error = "cannot draw the symbol of " + s.Label(printX, printY), nullptr;
        const double wIn = double(width) / printX, hIn = double(height) / printY;
        // Starts a new row when the symbol would pass 6.8 in: at x = 5.0 a symbol 2.0 in wide
        // moves down. The test x > 0.6 keeps a symbol that is too wide even for an empty row from
        // adding a useless gap.
        if (x + wIn > kWidthIn - 0.2 && x > 0.6) x = 0.6, y += rowHeight + kGapIn, rowHeight = 0;
        placed.push_back({std::move(bitmap), x, y});
        x += wIn + kGapIn;
        rowHeight = std::max(rowHeight, hIn);
    }
    const double heightIn = y + rowHeight + 0.3;

    auto out = std::make_unique<OwnedBitmap>(int32_t(std::lround(kWidthIn * printX)),
                                             int32_t(std::lround(heightIn * printY)));
    // Everything drawn before the symbols only adds black, so the sheet must be white first.
    std::fill(out->pixels.begin(), out->pixels.end(), 0xFF);
    Sheet sheet(*out, printX, printY);
    // Both rulers start at the same corner and stop a quarter inch before the far edge.
    sheet.Ruler(0.25, 0.25, kWidthIn - 0.5, true);
    sheet.Ruler(0.25, 0.25, heightIn - 0.5, false);
    // The patches stand at 0.6, 1.4, 2.2 and 3.0 in and end at 1.15 in, above the symbols, which
    // begin at 1.5 in.
    for (int n = 1; n <= 4; ++n) sheet.Checkerboard(0.6 + (n - 1) * 0.8, 0.55, 0.6, n);
    for (const Placed &p : placed) sheet.Copy(p.bitmap->bitmap, sheet.X(p.xIn), sheet.Y(p.yIn));
    return out;
}

} // namespace dw::sheets
