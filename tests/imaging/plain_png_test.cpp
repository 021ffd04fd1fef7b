/* The plain grey PNG decoder against libspng: the same page, pixel for pixel and with the
 * same resolution, for every filter, width and chunk layout both take; a clear refusal of
 * damaged files; and every other kind of file left to libspng. */
#include <gtest/gtest.h>

#include <cstring>

#include "imaging/png_decoders.h"
#include "tests/imaging/png_builder.h"
#include "tests/support/random_bytes.h"

namespace dw::test {
namespace {

// PNG files are put together in memory and given to the plain decoder, to libspng and to LoadPng,
// which chooses between them; a small wrapper for each returns the outcome, page and error as one
// value. Where both decoders load a file, their pages must agree in every field compared.
// Otherwise the outcome matters: kBroken is final and carries a reason, kElsewhere hands the file
// to libspng, and kTooLarge is settled from the header. The pixels are random but seeded, so a
// failing case comes back the same on the next run.
struct Decoded {
    FormatLoad load;
    PageImage page;
    std::string error;
};

Decoded Plain(const Bytes &file) {
    ImageBytes bytes(file.data(), file.size());
    // The page starts out empty for every call, so after a refusal it shows only what the decoder
    // itself put there.
    Decoded d;
    d.load = LoadPlainPng(bytes, &d.page, &d.error);
    return d;
}

Decoded Spng(const Bytes &file) {
    ImageBytes bytes(file.data(), file.size());
    Decoded d;
    d.load = LoadPngThroughSpng(bytes, &d.page, &d.error);
    return d;
}

Decoded Either(const Bytes &file) {
    ImageBytes bytes(file.data(), file.size());
    Decoded d;
    d.load = LoadPng(bytes, &d.page, &d.error);
    return d;
}

void ExpectSamePage(const PageImage &a, const PageImage &b, const std::string &what) {
    EXPECT_EQ(a.width, b.width) << what;
    EXPECT_EQ(a.height, b.height) << what;
    EXPECT_EQ(a.bitsPerPixel, b.bitsPerPixel) << what;
    EXPECT_EQ(a.bytesPerLine, b.bytesPerLine) << what;
    EXPECT_EQ(a.dpiX, b.dpiX) << what;
    EXPECT_EQ(a.dpiY, b.dpiY) << what;
    // Compared inside EXPECT_TRUE, so a mismatch prints the case and not every pixel byte.
    EXPECT_TRUE(a.pixels == b.pixels) << what;
}

// Only for depths 8 and 1: any depth but 8 is counted as 1-bit, rounded up to whole bytes, so 45
// pixels take (45 + 7) / 8 = 6.
size_t RowBytes(uint32_t width, int depth) { return depth == 8 ? width : (width + 7) / 8; }

/* Row y's filter: one for all rows (0 to 4), or 5: y % 5. */
std::vector<uint8_t> Types(int mode, uint32_t height) {
    std::vector<uint8_t> types(height);
    for (uint32_t y = 0; y < height; ++y) types[y] = uint8_t(mode < 5 ? mode : y % 5);
    return types;
}

TEST(PlainPng, SamePageAsLibspngForEveryFilterAndWidth) {
    uint32_t seed = 0;
    std::vector<uint32_t> widths;
    // Widths 1 to 17 put 1-bit rows on both sides of one and two full bytes and 8-bit rows on both
    // sides of 8 and 16 bytes; the four added below lie around 32 and 128.
    for (uint32_t w = 1; w <= 17; ++w) widths.push_back(w);
    widths.insert(widths.end(), {31, 33, 127, 130});
    for (int depth : {8, 1})
        for (uint32_t width : widths)
            for (uint32_t height : {1, 5, 16, 17, 35})
                for (int mode = 0; mode <= 5; ++mode) {
                    const size_t rowBytes = RowBytes(width, depth);
                    const Bytes rows = RandomBytes(rowBytes * height, ++seed);
                    // FilterRows puts a type byte before each row, so the compressed stream stands
                    // for height * (rowBytes + 1) bytes.
                    const Bytes file = PngStart(width, height, depth) +
                                       PngChunk("IDAT", Deflated(FilterRows(rows, rowBytes, Types(mode, height)))) +
                                       PngChunk("IEND", {});
                    const std::string what = std::to_string(width) + " x " + std::to_string(height) + ", " +
                                             std::to_string(depth) + " bits, filters " + std::to_string(mode);
                    const Decoded plain = Plain(file), spng = Spng(file);
                    ASSERT_EQ(plain.load, FormatLoad::kLoaded) << what << ": " << plain.error;
                    ASSERT_EQ(spng.load, FormatLoad::kLoaded) << what << ": " << spng.error;
                    ExpectSamePage(plain.page, spng.page, what);
                    /* and both are the picture, the fill bits of 1-bit rows made white */
                    Bytes expected = rows;
                    // A width of 45 leaves 45 % 8 = 5 pixels in the last byte, and 0xFF >> 5 =
                    // 0x07 sets the three fill bits. Full widths must be skipped: a shift by 0
                    // would turn the whole last byte white.
                    if (depth == 1 && width % 8 != 0)
                        for (uint32_t y = 0; y < height; ++y)
                            expected[y * rowBytes + rowBytes - 1] |= uint8_t(0xFF >> (width % 8));
                    ASSERT_TRUE(plain.page.pixels == expected) << what;
                }
}

/* A picture of 23 x 19 grey pixels, or 45 x 19 1-bit ones, every row filtered its own way. */
struct Picture {
    uint32_t width, height;
    int depth;
    Bytes stream; /* compressed */
    // The pixels before filtering, without the type bytes.
    Bytes rows;
};

Picture MakePicture(int depth) {
    // 45 pixels fill 6 bytes with 3 bits over, so the 1-bit picture has fill bits in every row.
    Picture p{depth == 8 ? 23u : 45u, 19u, depth, {}, {}};
    const size_t rowBytes = RowBytes(p.width, depth);
    p.rows = RandomBytes(rowBytes * p.height, 77);
    p.stream = Deflated(FilterRows(p.rows, rowBytes, Types(5, p.height)));
    return p;
}

// The 8-byte signature and the IHDR chunk of 25 bytes, 33 in all; tests below count offsets from
// this.
Bytes Start(const Picture &p) { return PngStart(p.width, p.height, p.depth); }
Bytes End() { return PngChunk("IEND", {}); }
// The small first letter marks the chunk as ancillary, one a decoder may skip.
Bytes Text() { return PngChunk("tEXt", {'K', 'e', 'y', 0, 'v', 'a', 'l', 'u', 'e'}); }
Bytes Whole(const Picture &p) { return Start(p) + PngChunk("IDAT", p.stream) + End(); }

TEST(PlainPng, ChunkLayoutsGiveLibspngsPage) {
    for (int depth : {8, 1}) {
        const Picture p = MakePicture(depth);
        // The cut falls at no special place in the compressed data, so the decoder has to carry
        // its inflate state from one IDAT to the next.
        const Bytes half(p.stream.begin(), p.stream.begin() + long(p.stream.size() / 2)),
            rest(p.stream.begin() + long(p.stream.size() / 2), p.stream.end());
        // None of these layouts changes the picture. A resolution counts only if it stands before
        // the image data, so the late pHYs gives 0, and whatever follows the IEND or the end of
        // the stream is ignored.
        const struct {
            const char *what;
            Bytes file;
            uint32_t dpi; /* of the page */
        } cases[] = {
            {"one IDAT", Whole(p), 0},
            {"IDATs of 7 bytes", Start(p) + IdatChunks(p.stream, 7) + End(), 0},
            {"IDATs of 1 byte", Start(p) + IdatChunks(p.stream, 1) + End(), 0},
            {"a zero-length IDAT among them",
             Start(p) + PngChunk("IDAT", half) + PngChunk("IDAT", {}) + PngChunk("IDAT", rest) + End(), 0},
            {"a zero-length IDAT first", Start(p) + PngChunk("IDAT", {}) + PngChunk("IDAT", p.stream) + End(), 0},
            {"data after IEND", Whole(p) + Bytes{'j', 'u', 'n', 'k'}, 0},
            {"a chunk after IEND", Whole(p) + PngChunk("ABCD", {1, 2}), 0},
            {"ancillary chunks before and after",
             Start(p) + Text() + PngChunk("prVt", {9}) + PngChunk("IDAT", p.stream) + Text() + End(), 0},
            {"bytes after the stream's end in its IDAT",
             Start(p) + PngChunk("IDAT", p.stream + Bytes{1, 2, 3}) + End(), 0},
            {"an IDAT after the stream's end",
             Start(p) + PngChunk("IDAT", p.stream) + PngChunk("IDAT", {1, 2, 3}) + End(), 0},
            {"pHYs of 300 dpi",
             Start(p) + PngChunk("pHYs", PhysData(11811, 11811, 1)) + PngChunk("IDAT", p.stream) + End(), 300},
            {"pHYs of 600 x 300 dpi",
             Start(p) + PngChunk("pHYs", PhysData(23622, 11811, 1)) + PngChunk("IDAT", p.stream) + End(), 600},
            {"pHYs as an aspect ratio only",
             Start(p) + PngChunk("pHYs", PhysData(1, 1, 0)) + PngChunk("IDAT", p.stream) + End(), 0},
            {"pHYs after the image",
             Start(p) + PngChunk("IDAT", p.stream) + PngChunk("pHYs", PhysData(11811, 11811, 1)) + End(), 0},
        };
        for (const auto &c : cases) {
            const std::string what = std::string(c.what) + ", " + std::to_string(depth) + " bits";
            const Decoded plain = Plain(c.file), spng = Spng(c.file);
            ASSERT_EQ(plain.load, FormatLoad::kLoaded) << what << ": " << plain.error;
            ASSERT_EQ(spng.load, FormatLoad::kLoaded) << what << ": " << spng.error;
            ExpectSamePage(plain.page, spng.page, what);
            // 11811 a metre * 0.0254 = 299.9994, rounded to 300. The table holds only the
            // horizontal value; the vertical one, 300 in the 600 x 300 case, is checked against
            // libspng's by ExpectSamePage.
            EXPECT_EQ(plain.page.dpiX, c.dpi) << what;
            EXPECT_EQ(plain.page.height, int32_t(p.height)) << what;
        }
    }
}

Bytes Flipped(Bytes file, size_t at) {
    // One bit changes and the chunk's stored CRC does not, so the two no longer match.
    file[at] ^= 0x10;
    return file;
}

TEST(PlainPng, DamagedFilesAreRefusedWithTheReason) {
    const Picture p = MakePicture(8);
    const Bytes whole = Whole(p);
    // 33 bytes of signature and IHDR, then 8 for the IDAT's length and type: offset 41.
    const size_t idatData = Start(p).size() + 8; /* the first byte of the IDAT's data */
    const size_t rowBytes = RowBytes(p.width, 8);
    const Bytes filtered = FilterRows(p.rows, rowBytes, Types(5, p.height));
    // One row less, with its type byte: 18 * 24 = 432 bytes where the header asks for 19 * 24 =
    // 456.
    const Bytes shortRows(filtered.begin(), filtered.end() - long(rowBytes + 1));
    Bytes badType = filtered;
    // Each filtered row is 24 bytes, so offset 72 is the type byte of row 3; PNG knows only types
    // 0 to 4.
    badType[3 * (rowBytes + 1)] = 5;
    Bytes badBlock = p.stream; /* a block of the reserved type */
    // Bytes 0 and 1 are the zlib header, so byte 2 opens the first deflate block: bit 0 is its
    // last-block flag, and bits 1 and 2, set here, are its type.
    badBlock[2] |= 0x06;
    Bytes badAdler = p.stream;
    // The checksum closes the stream, so all the rows inflate correctly and only the final check
    // can fail.
    badAdler.back() ^= 1;
    // The length 0x80000000 is 2^31, one more than PNG allows. No data follows, yet the length
    // must be the reason given, not the early end of the file.
    const Bytes start = Start(p), huge = start + Bytes{0x80, 0, 0, 0, 'I', 'D', 'A', 'T'};
    // Each file has one fault and the exact reason expected for it. Byte 20, flipped in the first
    // case, is the top byte of the height, which would then be over 268 million: the CRC has to be
    // checked before the size is believed, or the outcome would not be kBroken.
    const struct {
        const char *what;
        Bytes file;
        const char *reason;
        /* libspng stops reading at the image's last row, skips ancillary chunks whose CRC
         * fails and takes any chunk type */
        bool libspngTakes;
    } cases[] = {
        {"bad CRC in the IHDR", Flipped(whole, 20), "bad CRC in the IHDR chunk", false},
        {"bad CRC in an IDAT", Start(p) + PngChunk("IDAT", p.stream, false) + End(), "bad CRC in chunk IDAT", true},
        {"bad CRC in a tEXt", Start(p) + PngChunk("tEXt", {'k', 0, 'v'}, false) + PngChunk("IDAT", p.stream) + End(),
         "bad CRC in chunk tEXt", true},
        {"bad CRC in the IEND", Start(p) + PngChunk("IDAT", p.stream) + PngChunk("IEND", {}, false),
         "bad CRC in chunk IEND", true},
        {"cut in its IDAT", Bytes(whole.begin(), whole.begin() + long(idatData + p.stream.size() / 2)),
         "the file ends inside chunk IDAT", false},
        {"cut after its IDAT", Start(p) + PngChunk("IDAT", p.stream), "the file ends before its IEND chunk", true},
        {"cut in its header", Bytes(whole.begin(), whole.begin() + 20), "the file ends in its header", false},
        {"a stream a row short", Start(p) + PngChunk("IDAT", Deflated(shortRows)) + End(),
         "the image data ends before the image", false},
        {"an empty stream", Start(p) + PngChunk("IDAT", Deflated({})) + End(), "the image data ends before the image",
         false},
        {"corrupt compressed data", Start(p) + PngChunk("IDAT", badBlock) + End(),
         "the compressed image data is corrupt or cut short", false},
        {"a wrong Adler-32", Start(p) + PngChunk("IDAT", badAdler) + End(),
         "the compressed image data is corrupt or cut short", false},
        {"a stream cut short", Start(p) + PngChunk("IDAT", Bytes(p.stream.begin(), p.stream.end() - 9)) + End(),
         "the compressed image data is corrupt or cut short", false},
        {"filter type 5", Start(p) + PngChunk("IDAT", Deflated(badType)) + End(), "a row has an unknown filter type",
         false},
        {"an unknown critical chunk", Start(p) + PngChunk("ABCD", {1}) + PngChunk("IDAT", p.stream) + End(),
         "an unknown critical chunk, ABCD", false},
        {"IDATs split by a tEXt",
         Start(p) + PngChunk("IDAT", Bytes(p.stream.begin(), p.stream.begin() + 9)) + Text() +
             PngChunk("IDAT", Bytes(p.stream.begin() + 9, p.stream.end())) + End(),
         "IDAT chunks with other chunks between them", false},
        {"no IDAT", Start(p) + End(), "no IDAT chunk before IEND", false},
        {"a second IHDR", start + Bytes(start.begin() + 8, start.end()) + PngChunk("IDAT", p.stream) + End(),
         "a second IHDR chunk", false},
        {"a chunk type of digits", Start(p) + PngChunk("12ab", {}) + PngChunk("IDAT", p.stream) + End(),
         "a chunk type that is not four letters", true},
        {"a chunk longer than PNG allows", huge, "a chunk longer than 2^31 - 1 bytes", false},
        {"an IEND with data", Start(p) + PngChunk("IDAT", p.stream) + PngChunk("IEND", {0}),
         "an IEND chunk that is not empty", true},
    };
    for (const auto &c : cases) {
        const Decoded plain = Plain(c.file), spng = Spng(c.file);
        EXPECT_EQ(plain.load, FormatLoad::kBroken) << c.what;
        EXPECT_EQ(plain.error, std::string("not a readable PNG: ") + c.reason) << c.what;
        // A refusal late in the file, such as a bad IEND, must not leave decoded rows behind.
        EXPECT_TRUE(plain.page.pixels.empty()) << c.what;
        // libspng's outcome is tested too, so the table stays a true record of where the two
        // decoders differ.
        EXPECT_EQ(spng.load == FormatLoad::kLoaded, c.libspngTakes) << c.what << ": " << spng.error;
        /* LoadPng takes the plain decoder's word for it */
        const Decoded either = Either(c.file);
        // This holds even for the files libspng would load: after kBroken there is no second try.
        EXPECT_EQ(either.load, FormatLoad::kBroken) << c.what;
    }
}

TEST(PlainPng, LeavesOtherFilesToLibspng) {
    const Picture p = MakePicture(8);
    const size_t rowBytes = RowBytes(p.width, 8);
    // 20 rows for a header that says 19; the added zeros are a row of filter type 0.
    const Bytes extraRow = FilterRows(p.rows, rowBytes, Types(5, p.height)) + Bytes(rowBytes + 1, 0);
    const Bytes idat = PngChunk("IDAT", p.stream);
    // Row sizes follow from 23 pixels: 4 bits each make 92 bits, so 12 bytes; 16 bits make 46
    // bytes, and three colour bytes make 69. Filter 4 on every row looks back one whole pixel,
    // which is 2 bytes in the 16-bit file and 3 in the colour one.
    const Bytes grey4 = PngChunk("IDAT", Deflated(FilterRows(RandomBytes(12 * 19, 3), 12, Types(4, 19))));
    const Bytes grey16 = PngChunk("IDAT", Deflated(FilterRows(RandomBytes(46 * 19, 3), 46, Types(4, 19))));
    const Bytes rgb = PngChunk("IDAT", Deflated(FilterRows(RandomBytes(69 * 19, 3), 69, Types(4, 19))));
    // Some of these are valid and some are not, such as the zero width and the 3-bit grey. The
    // plain decoder judges neither kind, so the error for a bad one is libspng's.
    const struct {
        const char *what;
        Bytes file;
    } cases[] = {
        {"a transparent grey", Start(p) + PngChunk("tRNS", {0, 7}) + idat + End()},
        {"a palette in a grey file", Start(p) + PngChunk("PLTE", {0, 0, 0}) + idat + End()},
        {"two pHYs",
         Start(p) + PngChunk("pHYs", PhysData(11811, 11811, 1)) + PngChunk("pHYs", PhysData(1, 1, 0)) + idat + End()},
        {"pHYs of an unknown unit", Start(p) + PngChunk("pHYs", PhysData(11811, 11811, 2)) + idat + End()},
        {"pHYs of 8 bytes", Start(p) + PngChunk("pHYs", Bytes(8, 1)) + idat + End()},
        {"a stream a row too long", Start(p) + PngChunk("IDAT", Deflated(extraRow)) + End()},
        {"interlaced", PngStart(p.width, p.height, 8, 0, 1) + idat + End()},
        {"4-bit grey", PngStart(p.width, p.height, 4) + grey4 + End()},
        {"16-bit grey", PngStart(p.width, p.height, 16) + grey16 + End()},
        {"colour", PngStart(p.width, p.height, 8, 2) + rgb + End()},
        {"zero width", PngStart(0, p.height, 8) + idat + End()},
        {"grey of 3 bits", PngStart(p.width, p.height, 3) + idat + End()},
    };
    for (const auto &c : cases) {
        const Decoded plain = Plain(c.file);
        EXPECT_EQ(plain.load, FormatLoad::kElsewhere) << c.what << ": " << plain.error;
        const Decoded either = Either(c.file), spng = Spng(c.file);
        // The table does not say whether libspng loads the file; LoadPng must give the same
        // outcome, error and page either way.
        EXPECT_EQ(either.load, spng.load) << c.what;
        EXPECT_EQ(either.error, spng.error) << c.what;
        ExpectSamePage(either.page, spng.page, c.what);
    }
}

TEST(PlainPng, TheImageLimitsComeFromTheHeader) {
    /* a valid 1-bit page whose IDAT is never read: 40000 x 40000 is over the pixel limit */
    const Bytes file = PngStart(40000, 40000, 1) + PngChunk("IDAT", Deflated(Bytes(5001, 0)), false) + End();
    // A 1-bit row of 40000 pixels is 5000 bytes and a type byte, so the stream holds a single row,
    // and its CRC is wrong besides. Had the decoder gone on to the IDAT, the answer would be
    // kBroken; kTooLarge shows that it stopped at the header, before making room for 1.6 billion
    // pixels.
    const Decoded plain = Plain(file);
    EXPECT_EQ(plain.load, FormatLoad::kTooLarge);
    EXPECT_NE(plain.error.find("too large"), std::string::npos) << plain.error;
}

} // namespace
} // namespace dw::test
