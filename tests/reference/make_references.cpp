/* Makes the reference symbols: per reference its document, the packed payload, the symbol
 * as binary PBM, the sidecar and a scan made by the print-scan channel. Run by hand when
 * the format changes on purpose (see README.md), never by the build:
 *     make_references DIR [--rescan]
 * A scan is kept when its symbol and channel settings are unchanged, unless --rescan. */
#include "channel/channel.h"
#include "document/pack.h"
#include "dotweave/writer.h"
#include "imaging/page_image.h"
#include "support/owned_bitmap.h"
#include "tests/reference/reference_files.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>

namespace {

using dw::reference::Record;

enum class Content { Text, Random };

struct Entry {
    const char *name;
    Content content;
    uint32_t length, seed;  /* of the document */
    const char *storedName; /* null: a raw payload, no packing */
    const char *password;   /* null: not encrypted */
    bool compress;
    uint16_t print, scan, table, chars, width, height;
    uint32_t flags, ecc;
    const char *severity;
    double rotation;
};

/* Both cell tables, fax mode, the smallest symbol the writer makes (4 x 24, only with its
 * width and height fixed; not framed on a scan) and the smallest that reads, a given width and height, and a wide one; with and
 * without a password, compressed and not. */
const Entry kEntries[] = {
    {"smallest-4x24", Content::Random, 40, 1, nullptr, nullptr, false, 600, 300, 0, 0, 32, 31, DW_FLAG_HEIGHT_FIXED,
     20, "mild", 0.3},
    {"smallest-read-4x48", Content::Text, 30, 2, "note.txt", nullptr, true, 600, 300, 0, 4, 0, 0, 0, 20, "medium",
     -0.5},
    {"compact-454-300", Content::Text, 3000, 3, "letter.txt", "reference password 1", true, 454, 300, 1, 28, 0, 0, 0,
     20, "medium", 0.8},
    {"fax-300-204", Content::Random, 900, 4, "fax.bin", nullptr, true, 300, 204, 0, 12, 0, 0, 0, 30, "mild", -0.4},
    {"fixed-size-300-200", Content::Text, 600, 5, "plain.txt", nullptr, false, 300, 200, 0, 0, 250, 200,
     DW_FLAG_HEIGHT_FIXED, 40, "medium", 0.6},
    {"large-84-300-300", Content::Text, 8000, 6, "report.txt", "reference password 2", true, 300, 300, 0, 84, 0, 0, 0,
     20, "mild", 0.4},
};

std::vector<uint8_t> MakeDocument(const Entry &e) {
    std::mt19937 rng(e.seed);
    std::vector<uint8_t> bytes;
    if (e.content == Content::Random) {
        for (uint32_t i = 0; i < e.length; ++i) bytes.push_back(uint8_t(rng()));
        return bytes;
    }
    /* Lines of words: text that compresses well. */
    static const char *const kWords[] = {"paper", "symbol", "cell", "line", "frame", "scan", "print", "dot",
                                         "grey",  "ink",    "the",  "of",   "and",   "a",    "keeps"};
    size_t column = 0;
    while (bytes.size() < e.length) {
        const std::string word = kWords[rng() % (sizeof kWords / sizeof *kWords)];
        const bool newline = column + word.size() + 1 > 64;
        const std::string piece = (column == 0 ? "" : newline ? "\n" : " ") + word;
        column = newline ? word.size() : column + piece.size();
        bytes.insert(bytes.end(), piece.begin(), piece.end());
    }
    bytes.resize(e.length);
    bytes.back() = '\n';
    return bytes;
}

bool Fail(const Entry &e, const std::string &what) {
    std::fprintf(stderr, "make_references: %s: %s\n", e.name, what.c_str());
    return false;
}

/* Sizes and renders on a thread of its own: the writer's filler generator starts afresh on
 * each thread, so the bitmap depends on nothing rendered before. */
bool Render(const std::vector<uint8_t> &payload, Record *r, std::unique_ptr<dw::OwnedBitmap> *bitmap) {
    int32_t result = DW_OK;
    std::thread([&] {
        GridParams p = dw::reference::WriterRequest(*r, payload);
        uint16_t w = 0, h = 0;
        if ((result = GetGridParam(&p, &w, &h)) != DW_OK) return;
        if ((result = GetGridSize(&p, &r->gridWidth, &r->gridHeight)) != DW_OK) return;
        r->bitmapWidth = w, r->bitmapHeight = h;
        r->symbolWidth = p.symbolWidth, r->symbolHeight = p.symbolHeight;
        r->charsPerLine = p.charsPerLine, r->lines = p.lines, r->eccLevel = p.eccLevel;
        r->codewordLength = p.codewordLength, r->checkBytes = p.checkBytes;
        *bitmap = std::make_unique<dw::OwnedBitmap>(w, h);
        result = FillGrid(&p, &(*bitmap)->bitmap);
    }).join();
    return result == DW_OK;
}

/* The stored scan still belongs to this symbol and these channel settings. */
bool ScanStillFits(const std::string &dir, const Record &r, const MonoBitmap &bitmap) {
    std::vector<uint8_t> text;
    Record old;
    std::string error;
    if (!dw::reference::ReadBytes(dw::reference::SidecarPath(dir, r.name), &text) ||
        !dw::reference::ParseRecord(std::string(text.begin(), text.end()), &old, &error))
        return false;
    if (old.scanSeverity != r.scanSeverity || old.scanRotation != r.scanRotation || old.scanSeed != r.scanSeed ||
        old.scanMargin != r.scanMargin || old.scanText != r.scanText || old.printDpiX != r.printDpiX ||
        old.scanDpi != r.scanDpi)
        return false;
    dw::reference::MonoImage stored;
    if (!dw::reference::ReadPbm(dw::reference::SymbolPath(dir, r.name), &stored, &error)) return false;
    if (stored.width != bitmap.width || stored.height != bitmap.height) return false;
    for (int32_t y = 0; y < bitmap.height; ++y)
        for (int32_t x = 0; x < bitmap.width; ++x) {
            const auto bit = [x](const uint8_t *row) { return (row[x / 8] >> (7 - x % 8)) & 1; };
            if (bit(&stored.bits[size_t(y) * size_t(stored.bytesPerLine)]) !=
                bit(bitmap.bits + size_t(y) * size_t(bitmap.bytesPerLine)))
                return false;
        }
    std::FILE *scan = std::fopen(dw::reference::ScanPath(dir, r.name).c_str(), "rb");
    if (!scan) return false;
    std::fclose(scan);
    return true;
}

bool MakeReference(const std::string &dir, const Entry &e, uint32_t scanSeed, bool rescan) {
    const std::vector<uint8_t> document = MakeDocument(e);
    Record r;
    r.name = e.name;
    r.raw = e.storedName == nullptr;
    r.storedName = r.raw ? "" : e.storedName;
    r.password = e.password ? e.password : "";
    r.compress = e.compress;
    r.documentLength = uint32_t(document.size());
    std::vector<uint8_t> payload = document;
    if (!r.raw) {
        dw::PackOptions options;
        options.compress = e.compress;
        options.password = e.password;
        options.fileName = e.storedName;
        dw::PackedDocument packed;
        if (const int32_t result = dw::PackDocument(document, options, &packed); result != DW_OK)
            return Fail(e, "PackDocument gave " + std::to_string(result));
        payload = packed.payload;
        r.compressed = packed.compressed;
        r.encrypted = packed.encrypted;
    }
    r.payloadLength = uint32_t(payload.size());
    r.printDpiX = r.printDpiY = e.print;
    r.scanDpi = e.scan;
    r.requestedCharsPerLine = e.chars;
    r.requestedWidth = e.width;
    r.requestedHeight = e.height;
    r.flags = e.flags;
    r.minEccLevel = e.ecc;
    r.cellTable = e.table;
    r.scanSeverity = e.severity;
    r.scanRotation = e.rotation;
    r.scanSeed = scanSeed;

    std::unique_ptr<dw::OwnedBitmap> bitmap;
    if (!Render(payload, &r, &bitmap)) return Fail(e, "the writer refused the request");
    const bool keepScan = !rescan && ScanStillFits(dir, r, bitmap->bitmap);

    using namespace dw::reference;
    const std::string text = FormatRecord(r);
    if (!WriteBytes(DocumentPath(dir, e.name), document) || !WriteBytes(PayloadPath(dir, e.name), payload) ||
        !WritePbm(SymbolPath(dir, e.name), bitmap->bitmap) ||
        !WriteBytes(SidecarPath(dir, e.name), std::vector<uint8_t>(text.begin(), text.end())))
        return Fail(e, "cannot write its files in " + dir);
    if (!keepScan) {
        dw::channel::ChannelOptions options;
        if (!dw::channel::ParseSeverity(r.scanSeverity, &options.severity)) return Fail(e, "unknown severity");
        options.printDpi = r.printDpiX;
        options.scanDpi = r.scanDpi;
        options.rotationDegrees = r.scanRotation;
        options.seed = r.scanSeed;
        options.marginInches = r.scanMargin;
        options.text = r.scanText;
        dw::channel::ChannelResult scan;
        std::string error;
        if (!dw::channel::PrintAndScan(bitmap->bitmap, options, &scan, &error) ||
            !dw::SavePageImage(ScanPath(dir, e.name), scan.page, &error))
            return Fail(e, error);
    }
    std::printf("%-20s %2u chars x %3u lines, bitmap %4u x %4u, payload %6u bytes, scan %s\n", e.name, r.charsPerLine,
                r.lines, r.bitmapWidth, r.bitmapHeight, r.payloadLength, keepScan ? "kept" : "made");
    return true;
}

} // namespace

int main(int argc, char **argv) {
    const bool rescan = argc == 3 && std::strcmp(argv[2], "--rescan") == 0;
    if (argc != 2 && !rescan) {
        std::fprintf(stderr, "usage: make_references DIR [--rescan]\n");
        return 2;
    }
    uint32_t scanSeed = 1;
    for (const Entry &e : kEntries)
        if (!MakeReference(argv[1], e, scanSeed++, rescan)) return 1;
    return 0;
}
