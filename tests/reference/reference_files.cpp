/*
 * Reads and writes the files of a reference symbol: the sidecar text, raw bytes and the PBM image.
 * One list of fields drives both formatting and parsing of the sidecar, so the two share keys and
 * order, while overloads chosen by a field's type convert the values. Parsing gathers the lines in
 * a map, takes out each listed key and treats what is left over as an error. The PBM calls invert
 * the bits, since the file and the bitmap use opposite values for black. A parsed record can be
 * turned back into the request for the writer.
 */
#include "tests/reference/reference_files.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace dw::reference {
namespace {

/* Every field once, in the sidecar's order; f(key, field, comment before the key or null). */
template <class F>
void Fields(Record &r, F &&f) {
    // The key strings are the file format: after a change to one, sidecars written before it fail
    // to parse because the new key is missing. A field added to Record is neither saved nor
    // checked until it is listed here.
    f("name", r.name, "# A reference symbol, made by make_references.");
    f("raw", r.raw, "# The document and how it was packed.");
    f("stored_name", r.storedName, nullptr);
    f("password", r.password, nullptr);
    f("compress", r.compress, nullptr);
    f("compressed", r.compressed, nullptr);
    f("encrypted", r.encrypted, nullptr);
    f("document_length", r.documentLength, nullptr);
    f("payload_length", r.payloadLength, nullptr);
    f("print_dpi_x", r.printDpiX, "# The request to the writer.");
    f("print_dpi_y", r.printDpiY, nullptr);
    f("scan_dpi", r.scanDpi, nullptr);
    f("requested_chars_per_line", r.requestedCharsPerLine, nullptr);
    f("requested_width", r.requestedWidth, nullptr);
    f("requested_height", r.requestedHeight, nullptr);
    f("flags", r.flags, nullptr);
    f("min_ecc_level", r.minEccLevel, nullptr);
    f("cell_table", r.cellTable, nullptr);
    f("bitmap_width", r.bitmapWidth, "# What GetGridParam and GetGridSize answered.");
    f("bitmap_height", r.bitmapHeight, nullptr);
    f("symbol_width", r.symbolWidth, nullptr);
    f("symbol_height", r.symbolHeight, nullptr);
    f("chars_per_line", r.charsPerLine, nullptr);
    f("lines", r.lines, nullptr);
    f("ecc_level", r.eccLevel, nullptr);
    f("codeword_length", r.codewordLength, nullptr);
    f("check_bytes", r.checkBytes, nullptr);
    f("grid_width", r.gridWidth, nullptr);
    f("grid_height", r.gridHeight, nullptr);
    f("scan_severity", r.scanSeverity, "# The print-scan channel that made the scan, once.");
    f("scan_rotation", r.scanRotation, nullptr);
    f("scan_seed", r.scanSeed, nullptr);
    f("scan_margin", r.scanMargin, nullptr);
    f("scan_text", r.scanText, nullptr);
}

// Each overload has a Parse below for the same type, which must accept what is written here.
std::string Text(const std::string &v) { return v; }
std::string Text(bool v) { return v ? "1" : "0"; }
std::string Text(uint16_t v) { return std::to_string(v); }
std::string Text(uint32_t v) { return std::to_string(v); }
// The stream's default of six significant digits writes 0.3 as 0.3, where std::to_string would
// give 0.300000. A value with more digits comes back rounded.
std::string Text(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Accepts any text, the empty one included, so the line of a reference without a password still
// parses.
bool Parse(const std::string &s, std::string *v) { return *v = s, true; }
bool Parse(const std::string &s, bool *v) {
    if (s != "0" && s != "1") return false;
    return *v = s == "1", true;
}
bool ParseUnsigned(const std::string &s, unsigned long max, unsigned long *v) {
    // strtoul would accept a minus sign and return the value wrapped round, so "-1" is refused
    // beforehand.
    if (s.empty() || s[0] == '-') return false;
    char *end = nullptr;
    // strtoul sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number fail.
    errno = 0;
    *v = std::strtoul(s.c_str(), &end, 10);
    // The number must fit an unsigned long, use up the whole text and stay within max: "12x" stops
    // at the x, and "65536" is too large for a uint16_t field.
    return errno == 0 && *end == '\0' && *v <= max;
}
bool Parse(const std::string &s, uint16_t *v) {
    unsigned long u = 0;
    // The field is assigned only after the check. The comma makes the result true even when the
    // value is 0.
    return ParseUnsigned(s, 0xFFFF, &u) && (*v = uint16_t(u), true);
}
bool Parse(const std::string &s, uint32_t *v) {
    unsigned long u = 0;
    return ParseUnsigned(s, 0xFFFFFFFFul, &u) && (*v = uint32_t(u), true);
}
bool Parse(const std::string &s, double *v) {
    char *end = nullptr;
    *v = std::strtod(s.c_str(), &end);
    // For an empty text strtod leaves `end` on the terminator, which looks like a full match,
    // hence the separate test.
    return !s.empty() && *end == '\0';
}

} // namespace

std::string SidecarPath(const std::string &dir, const std::string &name) { return dir + "/" + name + ".txt"; }
std::string DocumentPath(const std::string &dir, const std::string &name) { return dir + "/" + name + ".doc"; }
std::string PayloadPath(const std::string &dir, const std::string &name) { return dir + "/" + name + ".payload"; }
std::string SymbolPath(const std::string &dir, const std::string &name) { return dir + "/" + name + ".pbm"; }
std::string ScanPath(const std::string &dir, const std::string &name) { return dir + "/" + name + "-scan.png"; }

std::string FormatRecord(const Record &record) {
    // Fields takes a record it may change, because ParseRecord fills one through it, so a const
    // record has to be copied first.
    Record r = record;
    std::string text;
    Fields(r, [&](const char *key, auto &field, const char *comment) {
        // A comment opens a group, with a blank line before it except at the start of the text.
        if (comment) text += std::string(text.empty() ? "" : "\n") + comment + "\n";
        text += std::string(key) + " = " + Text(field) + "\n";
    });
    return text;
}

bool ParseRecord(const std::string &text, Record *out, std::string *error) {
    std::map<std::string, std::string> values;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Skipped lines still count, so the number in a message matches the line in the file.
        if (line.empty() || line[0] == '#') continue;
        // The first " = " splits the line, so a value may contain one itself: "a = b = c" gives
        // key a and value "b = c".
        const size_t eq = line.find(" = ");
        if (eq == std::string::npos) return *error = "line " + std::to_string(number) + ": no \" = \"", false;
        // emplace leaves an existing key alone and reports false, which is how a duplicate shows.
        if (!values.emplace(line.substr(0, eq), line.substr(eq + 3)).second)
            return *error = "line " + std::to_string(number) + ": key given twice", false;
    }
    Record r;
    bool ok = true;
    Fields(r, [&](const char *key, auto &field, const char *) {
        // Once a field has failed the rest are passed over, so *error keeps the first reason.
        if (!ok) return;
        auto it = values.find(key);
        if (it == values.end()) {
            *error = std::string("no ") + key;
            ok = false;
        } else if (!Parse(it->second, &field)) {
            *error = std::string(key) + ": not a valid value: " + it->second;
            ok = false;
        } else {
            // Used keys are removed, so whatever remains after the last field is unknown. *out is
            // written only after that check, and a failed parse leaves it as it was.
            values.erase(it);
        }
    });
    if (!ok) return false;
    if (!values.empty()) return *error = "unknown key " + values.begin()->first, false;
    *out = r;
    return true;
}

bool ReadBytes(const std::string &path, std::vector<uint8_t> *out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

bool WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    // Also false when the file could not be opened, since writing to a failed stream does nothing
    // and leaves it failed.
    return bool(out);
}

bool WritePbm(const std::string &path, const MonoBitmap &bitmap) {
    const int32_t rowBytes = (bitmap.width + 7) / 8;
    // Keeps only the bits that belong to the image in a row's last byte. Width 10 takes 2 bytes
    // and gives 0xFF << 6, cut to 0xC0; for width 16 the outer % 8 turns the shift of 8 into 0, so
    // the mask is 0xFF.
    const uint8_t lastMask = uint8_t(0xFF << ((8 - bitmap.width % 8) % 8));
    std::vector<uint8_t> file;
    const std::string head = "P4\n" + std::to_string(bitmap.width) + " " + std::to_string(bitmap.height) + "\n";
    file.assign(head.begin(), head.end());
    for (int32_t y = 0; y < bitmap.height; ++y) {
        // Rows in memory may be further apart than rowBytes, so each start is found with
        // bytesPerLine and the padding is not written.
        const uint8_t *row = bitmap.bits + size_t(y) * size_t(bitmap.bytesPerLine);
        for (int32_t i = 0; i < rowBytes; ++i)
            file.push_back(uint8_t(~row[i] & (i == rowBytes - 1 ? lastMask : 0xFF)));
    }
    return WriteBytes(path, file);
}

bool ReadPbm(const std::string &path, MonoImage *out, std::string *error) {
    std::vector<uint8_t> file;
    if (!ReadBytes(path, &file)) return *error = "cannot read " + path, false;
    /* "P4", white space, width, white space, height, one white space, then the rows. */
    size_t at = 0;
    auto space = [&] {
        while (at < file.size() && (file[at] == ' ' || file[at] == '\n' || file[at] == '\t' || file[at] == '\r'))
            ++at;
    };
    auto number = [&](int32_t *v) {
        space();
        const size_t start = at;
        *v = 0;
        // No digit is added once the value reaches 1000000, so it ends at 9999999 at most and
        // cannot overflow an int32_t.
        while (at < file.size() && file[at] >= '0' && file[at] <= '9' && *v < 1000000)
            *v = *v * 10 + (file[at++] - '0');
        // Fails when there was no digit and when the number is 0, so the row size below is at
        // least 1 and can be divided by.
        return at > start && *v > 0;
    };
    if (file.size() < 2 || file[0] != 'P' || file[1] != '4') return *error = path + ": not a binary PBM", false;
    at = 2;
    MonoImage image;
    if (!number(&image.width) || !number(&image.height) || at >= file.size())
        return *error = path + ": bad PBM header", false;
    // Steps over exactly one byte. Skipping all white space would eat pixels, since a first row
    // byte of 0x0A looks like a line feed.
    ++at;
    image.bytesPerLine = (image.width + 7) / 8;
    const size_t size = size_t(image.bytesPerLine) * size_t(image.height);
    // Neither missing nor extra bytes are accepted: a 10 x 2 image needs exactly 2 * 2 = 4 after
    // the header.
    if (file.size() - at != size) return *error = path + ": PBM holds the wrong number of bytes", false;
    const uint8_t lastMask = uint8_t(0xFF << ((8 - image.width % 8) % 8));
    image.bits.resize(size);
    for (size_t i = 0; i < size; ++i) {
        const bool last = i % size_t(image.bytesPerLine) == size_t(image.bytesPerLine - 1);
        // Fill bits become 1, which is white, whatever the file holds there: for width 10 the last
        // byte of each row is ORed with 0x3F.
        image.bits[i] = uint8_t(~file[at + i] | (last ? uint8_t(~lastMask) : 0));
    }
    *out = std::move(image);
    return true;
}

// Copies only the request part of the record; the other fields start at zero. The result points
// into `payload` and does not own it, so the payload must outlive every use of the request.
GridParams WriterRequest(const Record &record, const std::vector<uint8_t> &payload) {
    GridParams p{};
    p.scanResolution = record.scanDpi;
    p.printResolutionX = record.printDpiX;
    p.printResolutionY = record.printDpiY;
    p.requestedCharsPerLine = record.requestedCharsPerLine;
    p.requestedWidth = record.requestedWidth;
    p.requestedHeight = record.requestedHeight;
    p.flags = record.flags;
    p.minEccLevel = record.minEccLevel;
    p.cellTable = record.cellTable;
    p.data = payload.data();
    p.dataLength = uint32_t(payload.size());
    return p;
}

} // namespace dw::reference
