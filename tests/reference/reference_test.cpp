/* Holds the format still: the reference symbols in symbols/ were made once (make_references)
 * and are kept in the repository. Packing, the writer and the reader of today must agree
 * with them byte for byte and bit for bit, so a change made alike in writer and reader that
 * alters the format fails here even though writer -> reader round trips still pass. */
#include "document/pack.h"
#include "dotweave/reader.h"
#include "dotweave/writer.h"
#include "imaging/page_image.h"
#include "support/owned_bitmap.h"
#include "support/page_request.h"
#include "tests/reference/reference_files.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using dw::reference::Record;

enum class Read {
    Must,                /* the payload comes back exactly */
    ExactOrCleanFailure, /* exactly, or an error: never other bytes with success */
};

struct Reference {
    const char *name;
    Read bitmap, scan;
};

const Reference kReferences[] = {
    /* A 4 x 24 symbol spans fewer than ten of the frame locator's cells in a 300 dpi scan
     * and is not framed today (a known limit); its bits are pinned all the same. */
    {"smallest-4x24", Read::ExactOrCleanFailure, Read::ExactOrCleanFailure},
    {"smallest-read-4x48", Read::Must, Read::Must},
    {"compact-454-300", Read::Must, Read::Must},
    {"fax-300-204", Read::Must, Read::Must},
    {"fixed-size-300-200", Read::Must, Read::Must},
    {"large-84-300-300", Read::Must, Read::Must},
};

void PrintTo(const Reference &r, std::ostream *os) { *os << r.name; }

std::string Hex(uint8_t b) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", b);
    return text;
}

/* Empty when equal, else where the bytes first part. */
std::string Difference(const std::vector<uint8_t> &got, const std::vector<uint8_t> &want) {
    if (got == want) return "";
    const size_t n = std::min(got.size(), want.size());
    const size_t at = size_t(std::mismatch(got.begin(), got.begin() + long(n), want.begin()).first - got.begin());
    std::string text = std::to_string(got.size()) + " bytes against " + std::to_string(want.size()) + " stored";
    if (at < n)
        text += ", first difference at byte " + std::to_string(at) + ": " + Hex(got[at]) + " against " +
                Hex(want[at]);
    return text;
}

bool Bit(const uint8_t *bits, int32_t bytesPerLine, int32_t x, int32_t y) {
    return (bits[size_t(y) * size_t(bytesPerLine) + size_t(x / 8)] >> (7 - x % 8)) & 1;
}

class References : public testing::TestWithParam<Reference> {
protected:
    void SetUp() override {
        const std::string dir = REFERENCE_DIR, name = GetParam().name;
        std::vector<uint8_t> text;
        std::string error;
        ASSERT_TRUE(dw::reference::ReadBytes(dw::reference::SidecarPath(dir, name), &text)) << name << ": no sidecar";
        ASSERT_TRUE(dw::reference::ParseRecord(std::string(text.begin(), text.end()), &record, &error))
            << name << ": " << error;
        ASSERT_EQ(record.name, name);
        ASSERT_TRUE(dw::reference::ReadBytes(dw::reference::DocumentPath(dir, name), &document));
        ASSERT_TRUE(dw::reference::ReadBytes(dw::reference::PayloadPath(dir, name), &payload));
        ASSERT_EQ(document.size(), record.documentLength) << name;
        ASSERT_EQ(payload.size(), record.payloadLength) << name;
        ASSERT_TRUE(dw::reference::ReadPbm(dw::reference::SymbolPath(dir, name), &symbol, &error)) << error;
        ASSERT_TRUE(dw::LoadPageImage(dw::reference::ScanPath(dir, name), &scan, &error)) << error;
    }

    /* Reads a page and checks the payload as the expectation says; on an exact read also
     * unpacks it into the stored document and name. */
    template <class Page>
    void ReadPage(const Page &page, Read expectation, const char *what) {
        const std::string name = GetParam().name;
        std::vector<uint8_t> output(DW_MAX_PAYLOAD);
        ReadParams request = dw::RequestForPage(page, output.data(), uint32_t(output.size()));
        const int32_t result = ReadDotweave(&request);
        output.resize(result == DW_OK ? request.outputLength : 0);
        const std::string difference = Difference(output, payload);
        if (result == DW_OK) {
            ASSERT_EQ(difference, "") << name << ": the " << what << " read with success gave other bytes";
        }
        if (expectation == Read::ExactOrCleanFailure) {
            std::printf("  %s: the %s gives %d%s\n", name.c_str(), what, result,
                        result == DW_OK ? ", read back" : "");
            if (result != DW_OK) return;
        }
        ASSERT_EQ(result, DW_OK) << name << ": the " << what << " is not read";
        if (record.raw) return;

        dw::UnpackedDocument unpacked;
        const auto password = [this](int attempt, std::string *p) {
            if (attempt > 1 || record.password.empty()) return int32_t{-7};
            *p = record.password;
            return int32_t{1};
        };
        ASSERT_EQ(dw::UnpackDocument(output, password, nullptr, &unpacked), DW_OK) << name;
        EXPECT_EQ(Difference(unpacked.bytes, document), "") << name << ": the unpacked document differs";
        EXPECT_EQ(unpacked.fileName, record.storedName) << name;
        EXPECT_EQ(unpacked.compressed, record.compressed) << name;
        EXPECT_EQ(unpacked.encrypted, record.encrypted) << name;
    }

    Record record;
    std::vector<uint8_t> document, payload;
    dw::reference::MonoImage symbol;
    dw::PageImage scan;
};

TEST_P(References, PackingGivesTheStoredPayload) {
    if (record.raw) {
        EXPECT_EQ(Difference(payload, document), "") << record.name << ": a raw payload is its document";
        return;
    }
    dw::PackOptions options;
    options.compress = record.compress;
    options.password = record.password.empty() ? nullptr : record.password.c_str();
    options.fileName = record.storedName;
    dw::PackedDocument packed;
    ASSERT_EQ(dw::PackDocument(document, options, &packed), DW_OK) << record.name;
    EXPECT_EQ(packed.compressed, record.compressed) << record.name;
    EXPECT_EQ(packed.encrypted, record.encrypted) << record.name;
    /* A compressed body also changes when zlib's deflate does: see README.md. */
    EXPECT_EQ(Difference(packed.payload, payload), "") << record.name << ": packing gave another payload";
}

TEST_P(References, WriterGivesTheStoredGeometryAndBits) {
    GridParams p = dw::reference::WriterRequest(record, payload);
    uint16_t w = 0, h = 0, gridW = 0, gridH = 0;
    std::unique_ptr<dw::OwnedBitmap> bitmap;
    int32_t sized = 0, filled = 0;
    /* The filler generator starts afresh on every thread, as it did for make_references. */
    std::thread([&] {
        if ((sized = GetGridParam(&p, &w, &h)) != DW_OK || GetGridSize(&p, &gridW, &gridH) != DW_OK) return;
        bitmap = std::make_unique<dw::OwnedBitmap>(w, h);
        filled = FillGrid(&p, &bitmap->bitmap);
    }).join();
    ASSERT_EQ(sized, DW_OK) << record.name;
    const struct {
        const char *what;
        uint32_t got, stored;
    } geometry[] = {
        {"bitmap width", w, record.bitmapWidth},
        {"bitmap height", h, record.bitmapHeight},
        {"symbolWidth", p.symbolWidth, record.symbolWidth},
        {"symbolHeight", p.symbolHeight, record.symbolHeight},
        {"charsPerLine", p.charsPerLine, record.charsPerLine},
        {"lines", p.lines, record.lines},
        {"eccLevel", p.eccLevel, record.eccLevel},
        {"codewordLength", p.codewordLength, record.codewordLength},
        {"checkBytes", p.checkBytes, record.checkBytes},
        {"GetGridSize width", gridW, record.gridWidth},
        {"GetGridSize height", gridH, record.gridHeight},
    };
    for (const auto &g : geometry) EXPECT_EQ(g.got, g.stored) << record.name << ": " << g.what;
    ASSERT_EQ(filled, DW_OK) << record.name;
    ASSERT_EQ(bitmap->bitmap.width, symbol.width) << record.name;
    ASSERT_EQ(bitmap->bitmap.height, symbol.height) << record.name;

    int64_t differing = 0;
    int32_t firstX = -1, firstY = -1;
    for (int32_t y = 0; y < symbol.height; ++y)
        for (int32_t x = 0; x < symbol.width; ++x)
            if (Bit(bitmap->pixels.data(), bitmap->bitmap.bytesPerLine, x, y) !=
                Bit(symbol.bits.data(), symbol.bytesPerLine, x, y)) {
                if (differing++ == 0) firstX = x, firstY = y;
            }
    EXPECT_EQ(differing, 0) << record.name << ": the bitmap differs in " << differing << " pixels, the first at row "
                            << firstY << " column " << firstX;
}

TEST_P(References, ReaderReadsTheStoredSymbol) {
    /* The bitmap keeps 16 white pixels round its outline; give it as much paper again. */
    const int32_t quiet = 16;
    dw::PageImage page = dw::BlankPage(symbol.width + 2 * quiet, symbol.height + 2 * quiet, 1);
    for (int32_t y = 0; y < symbol.height; ++y)
        for (int32_t x = 0; x < symbol.width; ++x)
            if (!Bit(symbol.bits.data(), symbol.bytesPerLine, x, y)) {
                const int32_t px = x + quiet;
                page.pixels[size_t(y + quiet) * size_t(page.bytesPerLine) + size_t(px / 8)] &= uint8_t(
                    ~(0x80 >> (px % 8)));
            }
    ReadPage(page, GetParam().bitmap, "symbol bitmap");
}

TEST_P(References, ReaderReadsTheStoredScan) { ReadPage(scan, GetParam().scan, "scan"); }

INSTANTIATE_TEST_SUITE_P(Stored, References, testing::ValuesIn(kReferences),
                         [](const testing::TestParamInfo<Reference> &i) {
                             std::string name = i.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

/* A reference made but not listed above would never be checked. */
TEST(ReferenceFolder, EveryReferenceIsListed) {
    std::set<std::string> stored, listed;
    DIR *d = opendir(REFERENCE_DIR);
    ASSERT_NE(d, nullptr) << REFERENCE_DIR;
    while (dirent *e = readdir(d)) {
        const std::string file = e->d_name;
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".txt") == 0)
            stored.insert(file.substr(0, file.size() - 4));
    }
    closedir(d);
    for (const Reference &r : kReferences) listed.insert(r.name);
    EXPECT_EQ(stored, listed);
}

} // namespace
