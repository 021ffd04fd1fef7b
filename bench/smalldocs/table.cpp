/*
 * Formats the finished rows as one Markdown table. Small helpers each produce the text of a cell,
 * and Table joins them, with three columns for each renderer in the options. The rows are read
 * without locking, so the workers must have finished.
 */
#include "bench/smalldocs/table.h"

#include <algorithm>
#include <cstdio>

namespace smalldocs {

namespace {

// The format may use up to three doubles and nothing else; arguments it does not mention are
// ignored. Text beyond 95 bytes is cut off.
std::string Format(const char *format, double a, double b = 0, double c = 0) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// Square cells show one figure, "4 dots", and others both, "4×5 dots".
std::string SymbolCell(const OurSymbol &s) {
    return std::to_string(s.charsPerLine) + " × " + std::to_string(s.lines) + ", " + std::to_string(s.dotsX) +
           (s.dotsX == s.dotsY ? "" : "×" + std::to_string(s.dotsY)) + " dots, " +
           Format("%.1f × %.1f mm", s.WidthMm(), s.HeightMm()) +
           (s.largerCells ? " (larger cells, for a " + std::to_string(s.scanDpi) + " dpi scan)" : "");
}

std::string Count(const paper::Tally &t) { return std::to_string(t.read()); }

/* The failures' exit statuses and how many runs gave each, "10x3 11x1", or "-". */
std::string Codes(const paper::Tally &t) { return t.failed() ? t.Codes() : "-"; }

// Takes a copy because sorting reorders it. An even count gives the upper of the two middle
// values: the eleventh of 20.
std::string MedianSeconds(std::vector<double> s) {
    if (s.empty()) return "-";
    std::sort(s.begin(), s.end());
    return Format("%.2f", s[s.size() / 2]);
}

// Version 0 has two causes, told apart by the document's length. Otherwise the module size is the
// side divided by the module count: version 2 has 25 modules, so a 50 mm side gives 2.00 mm.
std::string QrCells(const Row &row) {
    if (row.qrVersion() == 0)
        return row.kind.length == 0 ? "none (qrencode refuses an empty input)"
                                    : "none (more than version 40-M holds)";
    return std::to_string(row.qrVersion()) + "-M, " + std::to_string(row.qrModules()) + " modules of " +
           Format("%.2f mm (%.1f mm square)", row.qrSideMm() / row.qrModules(), row.qrSideMm());
}

} // namespace

std::string Table(const std::deque<Row> &rows, const TrialOptions &options, int seeds) {
    const std::string n = "/" + std::to_string(seeds);
    std::string head = "| document | our symbol (chars × lines, cell, printed size) |";
    std::string rule = "|---|---|";
    // The heading, the rule and the rows must agree on the column count: two, three per renderer,
    // then five, which makes 13 with both renderers.
    for (Renderer r : options.ours) {
        head += std::string(" ours, ") + RendererName(r) + " " + n + " | wrong | failures (exit × runs) |";
        rule += "---|---|---|";
    }
    head += " decode median s | QR (version, modules, printed size) | ZXing " + n + " | zbar " + n +
            " | QR wrong |\n";
    rule += "---|---|---|---|---|\n";
    std::string out = head + rule;
    for (const Row &row : rows) {
        out += "| " + KindLabel(row.kind) + " | " + SymbolCell(row.symbol()) + " |";
        for (Renderer r : options.ours) {
            // The enum value is the index, so the tallies must stay in Renderer order.
            const paper::Tally &t = row.ours[int(r)];
            out += " " + Count(t) + " | " + std::to_string(t.misread()) + " | " + Codes(t) + " |";
        }
        // Without a QR code the cells show "-", since a 0 would look like failed reads. The wrong
        // reads of both readers are added up, so that figure can exceed the number of seeds.
        const bool qr = row.qrVersion() != 0;
        out += " " + MedianSeconds(row.seconds()) + " | " + QrCells(row) + " | " + (qr ? Count(row.zxing) : "-") +
               " | " + (qr ? Count(row.zbar) : "-") + " | " +
               (qr ? std::to_string(row.zxing.misread() + row.zbar.misread()) : "-") + " |\n";
    }
    return out;
}

} // namespace smalldocs
