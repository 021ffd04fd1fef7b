/* Writes the fuzz targets' seed inputs into DIR/<target>/, all made by the writer, the
 * channel and the payload packing of this build. Usage: fuzz_make_corpus DIR */
#include "document/pack.h"
#include "dotweave/payload.h"
#include "fuzz/page_input.h"
#include "fuzz/scanned_symbol.h"
#include "imaging/file_bytes.h"
#include "symbol/codec.h"
#include "tests/support/random_bytes.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

fs::path top;

// Prints the reason itself and returns false, so callers can chain calls with && and stop at the
// first failure.
bool Seed(const std::string &target, const std::string &name, const Bytes &bytes) {
    fs::create_directories(top / target);
    std::string error;
    if (dw::WriteFileBytes((top / target / name).string(), bytes.data(), bytes.size(), &error)) return true;
    std::fprintf(stderr, "fuzz_make_corpus: %s\n", error.c_str());
    return false;
}

// Least significant byte first, whatever the machine's byte order: 17 in 2 bytes gives 17, 0, and
// 300 gives 44, 1.
void Append(Bytes *out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out->push_back(uint8_t(value >> (8 * i)));
}

/* A page in the fuzzers' page layout behind a prefix. */
Bytes PageSeed(const dw::PageImage &page, Bytes prefix = {}, bool wholeBytes = false) {
    // AppendPage writes rows as they stand, so the page must have unpadded rows, as BlankPage
    // makes them. With wholeBytes a 1-bit width of 61 gets padding 1: 61 / 8 + 1 = 8 bytes, equal
    // to (61 + 7) / 8, so TakePage finds the same row length.
    dw::fuzz::AppendPage(&prefix, uint32_t(page.width), uint32_t(page.height), uint32_t(page.bitsPerPixel),
                         page.pixels, wholeBytes);
    return prefix;
}

// Needs an 8-bit page. BlankPage starts with every bit set, white, so only pixels below 128 need
// work: x = 10 clears mask 0x20 in byte 1, the leftmost pixel being the top bit.
dw::PageImage OneBit(const dw::PageImage &grey) {
    dw::PageImage page = dw::BlankPage(grey.width, grey.height, 1);
    for (int32_t y = 0; y < grey.height; ++y)
        for (int32_t x = 0; x < grey.width; ++x)
            if (grey.pixels[size_t(y) * size_t(grey.bytesPerLine) + size_t(x)] < 128)
                page.pixels[size_t(y) * size_t(page.bytesPerLine) + size_t(x / 8)] &= uint8_t(~(0x80 >> (x % 8)));
    return page;
}

// The rectangle must lie inside the page, since nothing here clamps it. The parameter top hides
// the global path of that name.
dw::PageImage Crop(const dw::PageImage &page, int32_t left, int32_t top, int32_t width, int32_t height) {
    dw::PageImage crop = dw::BlankPage(width, height, page.bitsPerPixel);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const int32_t sx = left + x, sy = top + y;
            if (page.bitsPerPixel == 8) {
                crop.pixels[size_t(y) * size_t(crop.bytesPerLine) + size_t(x)] =
                    page.pixels[size_t(sy) * size_t(page.bytesPerLine) + size_t(sx)];
            } else if (!((page.pixels[size_t(sy) * size_t(page.bytesPerLine) + size_t(sx / 8)] >> (7 - sx % 8)) &
                         1)) {
                // A pixel may sit at another bit of its byte in the crop than in the page, so
                // 1-bit pixels move one at a time; set bits are already there from BlankPage.
                crop.pixels[size_t(y) * size_t(crop.bytesPerLine) + size_t(x / 8)] &= uint8_t(~(0x80 >> (x % 8)));
            }
        }
    return crop;
}

// Each row is copied at the page's own length, (width + 7) / 8 bytes, so rows of b may be longer
// but not shorter. Bits are taken over without inversion.
dw::PageImage BitmapPage(const MonoBitmap &b) {
    dw::PageImage page = dw::BlankPage(b.width, b.height, 1);
    for (int32_t y = 0; y < b.height; ++y)
        for (int32_t i = 0; i < page.bytesPerLine; ++i)
            page.pixels[size_t(y) * size_t(page.bytesPerLine) + size_t(i)] =
                b.bits[size_t(y) * size_t(b.bytesPerLine) + size_t(i)];
    return page;
}

bool Pages() {
    dw::fuzz::ScannedSymbol clean, mild;
    if (!dw::fuzz::MakeReadSymbolTarget(&clean) || !dw::fuzz::MakeScannedSymbol(120, 8, 3, true, &mild)) return false;
    const dw::PageImage oneBit = OneBit(clean.scan);
    const dw::PageImage bitmap = BitmapPage(clean.symbol.bitmap->bitmap);
    /* fuzz_read: 0 characters a line, 600 dpi print (index 5), 300 dpi scan (index 3), standard table */
    const Bytes request = {0, 5, 3, 0};
    const Bytes unknown = {0, 0, 0, 0};
    bool ok = Seed("fuzz_read", "clean", PageSeed(clean.scan, request)) &&
              Seed("fuzz_read", "mild", PageSeed(mild.scan, unknown)) &&
              Seed("fuzz_read", "one-bit", PageSeed(oneBit, request));
    const std::pair<const char *, const dw::PageImage *> pages[] = {{"clean", &clean.scan},
                                                                    {"mild", &mild.scan},
                                                                    {"one-bit", &oneBit},
                                                                    {"bitmap", &bitmap}};
    for (const auto &[name, page] : pages) /* fuzz_auto_frame: a 0 keeps the page's own pixel type */
        ok = ok && Seed("fuzz_auto_frame", name, PageSeed(*page, {0}, true)) &&
             Seed("fuzz_decrease_resolution", name, PageSeed(*page));

    /* fuzz_image: small pieces of the scan and of the bitmap in every format the loader meets */
    const dw::PageImage grey = Crop(clean.scan, 20, 20, 40, 40), mono = Crop(bitmap, 0, 0, 61, 50);
    // These files are saved without Seed, which makes the directory for the other targets.
    fs::create_directories(top / "fuzz_image");
    std::string error;
    // JPEG and PGM appear only here and PBM only below: JPEG has no 1-bit form, and PBM holds
    // nothing else.
    for (const char *ext : {"png", "tif", "bmp", "pcx", "pgm", "jpg"})
        ok = ok && dw::SavePageImage((top / "fuzz_image" / (std::string("grey.") + ext)).string(), grey, &error);
    for (const char *ext : {"png", "tif", "bmp", "pcx", "pbm"})
        ok = ok && dw::SavePageImage((top / "fuzz_image" / (std::string("mono.") + ext)).string(), mono, &error);
    if (!error.empty()) std::fprintf(stderr, "fuzz_make_corpus: %s\n", error.c_str());

    /* fuzz_read_symbol: no damage, blots, and forged headers (true, shorter, odd geometry) */
    const GridParams &p = clean.symbol.params;
    // Builds 9 bytes: the leading 3, then 4, 2 and 2 bytes, low byte first. A length of 120 gives
    // 3, 120, 0, 0, 0 and then the two shorter values.
    auto forged = [&](uint32_t length, uint16_t check, uint16_t codeword) {
        Bytes b = {3};
        Append(&b, length, 4);
        Append(&b, check, 2);
        Append(&b, codeword, 2);
        return b;
    };
    ok = ok && Seed("fuzz_read_symbol", "plain", {0});
    /* a few blots of black, grey and white over the symbol, up to a tenth of its width each */
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        // The largest seed, 4, makes 5 blots of 6 bytes each, 30 in all, so 32 bytes are enough;
        // more blots would need more.
        const Bytes r = dw::test::RandomBytes(32, seed);
        Bytes blots = {0};
        for (uint32_t i = 0; i < 1 + seed; ++i) {
            const uint8_t *v = r.data() + 6 * i;
            blots.push_back(0);
            // Keeps the position between 30 and the scan's width less 31, and likewise for the
            // height; the scan must exceed 60 pixels both ways for this to hold.
            Append(&blots, 30 + v[0] % (clean.scan.width - 60), 2);
            Append(&blots, 30 + v[1] % (clean.scan.height - 60), 2);
            // Sides run from 4 to 29. % and * bind equally from the left, so the shade is 0, 127
            // or 254: v[4] = 5 gives 2 * 127 = 254.
            blots.insert(blots.end(), {uint8_t(4 + v[2] % 26), uint8_t(4 + v[3] % 26), uint8_t(v[4] % 3 * 127)});
        }
        ok = ok && Seed("fuzz_read_symbol", "blots-" + std::to_string(seed), blots);
    }
    ok = ok && Seed("fuzz_read_symbol", "forged-true", forged(p.dataLength, p.checkBytes, p.codewordLength)) &&
         Seed("fuzz_read_symbol", "forged-short", forged(p.dataLength / 2, p.checkBytes, p.codewordLength)) &&
         Seed("fuzz_read_symbol", "forged-geometry", forged(p.dataLength, p.checkBytes, 255));
    return ok;
}

/* fuzz_codec: u8 n - 2, u8 check - 1, u8 codewords, u8 mode, then data and damage. */
bool Codewords() {
    // The first two are stored less 2 and less 1, as in the layout: n = 200 and check = 40 become
    // 198 and 39.
    auto seed = [](uint8_t n, uint8_t check, uint8_t count, uint8_t mode, const Bytes &rest) {
        Bytes b = {uint8_t(n - 2), uint8_t(check - 1), count, mode};
        b.insert(b.end(), rest.begin(), rest.end());
        return b;
    };
    /* the data bytes, then 3-byte damage entries (codeword, position, xor mask) */
    auto damaged = [](size_t dataBytes, size_t entries, uint32_t seed) {
        Bytes b = dw::test::RandomBytes(dataBytes + 3 * entries, seed);
        // The mask keeps the low two bits, codeword 0 to 3, and the top bit, the erasure mark:
        // 0xF6 becomes 0x82, codeword 2 with the mark.
        for (size_t i = dataBytes; i < b.size(); i += 3) b[i] &= 0x83; /* a few marked as erasures */
        return b;
    };
    const dw::EccParams header = dw::HeaderEccParams();
    // For the first seed, 200 - 40 leaves 160 data bytes a codeword, 480 for three, followed by 30
    // entries of 3 bytes.
    return Seed("fuzz_codec", "damaged", seed(200, 40, 3, 1, damaged(3 * 160, 30, 5))) &&
           Seed("fuzz_codec", "header",
                seed(uint8_t(header.codewordLength), uint8_t(header.checkBytes), 1, 1, damaged(16, 12, 9))) &&
           Seed("fuzz_codec", "received", seed(255, 128, 2, 0, dw::test::RandomBytes(1020, 6))) &&
           Seed("fuzz_codec", "no-map", seed(60, 12, 4, 2, dw::test::RandomBytes(240, 7)));
}

Bytes Text(size_t length) {
    const std::string line = "Dear reader, this letter was stored on paper and read back. ";
    Bytes text;
    while (text.size() < length) text.insert(text.end(), line.begin(), line.end());
    // Cuts the last line short: for 100, two lines of 60 make 120 bytes and 20 are dropped.
    text.resize(length);
    return text;
}

bool Blocks() {
    bool ok = true;
    int n = 0;
    for (Bytes data : {Text(600), Text(5000), Bytes(3000, 0), Text(200)}) {
        uint32_t blockLength = 0;
        if (CompressData(data.data(), uint32_t(data.size()), 0, &blockLength, nullptr) != 1) return false;
        // The block was written over the input, so only its first blockLength bytes are kept.
        data.resize(blockLength);
        ok = ok && Seed("fuzz_decompress", "block-" + std::to_string(n++), data);
    }
    return ok && Seed("fuzz_decompress", "not-a-block", Text(100));
}

bool Ciphertexts() {
    Bytes chunked = {3};
    Append(&chunked, 17, 2);
    Append(&chunked, 64, 2);
    Append(&chunked, 1, 2);
    const Bytes text = Text(500);
    chunked.insert(chunked.end(), text.begin(), text.end());
    Bytes whole = {0};
    const Bytes random = dw::test::RandomBytes(200, 8);
    whole.insert(whole.end(), random.begin(), random.end());
    return Seed("fuzz_decrypt", "chunked", chunked) && Seed("fuzz_decrypt", "whole", whole);
}

/* fuzz_unpack: a flags byte (bit 0 replace), then the payload a symbol would carry. */
bool Documents() {
    struct Doc {
        const char *seed, *name;
        size_t length;
        bool compress;
        const char *password;
    };
    // The names existing, filelink and dirlink are those fuzz_unpack keeps in its sandbox, so
    // these seeds meet a present file and both links; the other two name new files.
    const Doc docs[] = {
        {"letter", "letter.txt", 600, true, nullptr},   {"existing", "existing", 100, false, nullptr},
        {"filelink", "filelink", 3000, true, nullptr},  {"dirlink", "dirlink", 50, false, nullptr},
        {"encrypted", "secret.txt", 400, true, "fuzz"},
    };
    bool ok = true;
    for (const Doc &d : docs) {
        dw::PackOptions options;
        options.compress = d.compress;
        options.password = d.password;
        options.fileName = d.name;
        dw::PackedDocument packed;
        if (dw::PackDocument(Text(d.length), options, &packed) != DW_OK) return false;
        // Each document gives two seeds that differ in the first byte alone, such as letter with 0
        // and letter-replace with 1.
        for (uint8_t flags : {0, 1}) {
            Bytes b = {flags};
            b.insert(b.end(), packed.payload.begin(), packed.payload.end());
            ok = ok && Seed("fuzz_unpack", std::string(d.seed) + (flags ? "-replace" : ""), b);
        }
    }
    return ok;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_corpus DIR\n");
        return 2;
    }
    top = argv[1];
    // The chain stops at the first failure; seeds already written stay in place.
    if (!Pages() || !Codewords() || !Blocks() || !Ciphertexts() || !Documents()) {
        std::fprintf(stderr, "fuzz_make_corpus: could not make the seeds\n");
        return 1;
    }
    return 0;
}
