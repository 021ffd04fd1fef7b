/* libdotweave's calls of version 0.3: a document written by the safe writer, the number
 * of parts a read put together, and every symbol of a page listed with where it lies. */
#include "dotweave/document.h"
#include "sheets/part_caption.h"
#include "tests/support/random_bytes.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// gtest tears a global environment down once, after the last test has ended, so the fonts are not
// released while a test is still writing sheets.
class ReleaseFontsAtExit : public ::testing::Environment {
public:
    void TearDown() override { dw::sheets::ReleaseCaptionFonts(); }
};
// The initialiser registers the environment before main runs, so this file needs no main of its
// own. gtest takes ownership of the object, and nothing here may delete it.
const auto *const kFonts = ::testing::AddGlobalTestEnvironment(new ReleaseFontsAtExit);

// Owns the sheets and frees them even when a fatal assertion leaves the test early. Hand it on by
// pointer, as Write takes it: a copy would free the same sheets twice.
struct Written {
    dw_sheets *sheets = nullptr;
    ~Written() { dw_sheets_free(sheets); }
};

// Owns a reader in the same way; a test that needs a second, empty reader declares another one.
struct Reader {
    dw_reader *reader = dw_reader_new();
    ~Reader() { dw_reader_free(reader); }
};

/* The sheets of the bytes, symbols of at most `size` 1/100 inch square when given. */
void Write(const std::vector<uint8_t> &bytes, uint16_t size, Written *out) {
    // A `size` of 0 leaves the symbol size at what new options hold.
    dw_write_options *options = dw_write_options_new();
    if (size) {
        ASSERT_EQ(dw_write_options_set_symbol(options, size, size, 0, 0), DW_OK);
    }
    int32_t result = 0;
    out->sheets = dw_write_document(bytes.data(), uint32_t(bytes.size()), "doc.bin", options, nullptr, nullptr,
                                    &result);
    // Freed before the result is checked, because ASSERT_EQ returns from this function when it
    // fails.
    dw_write_options_free(options);
    ASSERT_EQ(result, DW_OK) << dw_result_text(result);
}

// Adds the sheets in order as pages of 600 dpi. Each bitmap is freed before anything is read, so
// the reader must not depend on the caller's bits once the page is added.
void AddSheets(const dw_sheets *sheets, dw_reader *reader) {
    for (uint32_t k = 0; k < dw_sheets_count(sheets); ++k) {
        MonoBitmap *bitmap = nullptr;
        ASSERT_EQ(dw_sheets_bitmap(sheets, k, &bitmap), DW_OK);
        ASSERT_EQ(dw_reader_add_mono(reader, bitmap->bits, bitmap->width, bitmap->height, bitmap->bytesPerLine, 600),
                  DW_OK);
        dw_bitmap_free(bitmap);
    }
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, so
// the comparisons below fail instead of throwing.
std::string Contents(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DocumentLibrarySave, WritesTheDocumentOnceAndReplacesItOnlyWhenAsked) {
    const auto bytes = dw::test::RandomBytes(3000, 7);
    Written w;
    Write(bytes, 0, &w);
    Reader r;
    AddSheets(w.sheets, r.reader);
    EXPECT_EQ(dw_reader_parts(r.reader), 0u) << "nothing read yet";
    ASSERT_EQ(dw_reader_read(r.reader), DW_OK);
    EXPECT_EQ(dw_reader_parts(r.reader), 1u);
    uint32_t length = 0;
    const uint8_t *read = dw_reader_bytes(r.reader, &length);
    const char *name = dw_reader_name(r.reader);

    const std::filesystem::path dir = dw::test::MakeTempDir("dw-save");
    // Starts at -1 so that the 0 expected below can only have been stored by the call.
    int32_t error = -1;
    ASSERT_EQ(dw_save_document(dir.c_str(), name, read, length, 0, &error), DW_OK);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(Contents(dir / "doc.bin"), std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(std::filesystem::status(dir / "doc.bin").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // The temporary stream closes at the end of the statement, so "kept" is in the file before the
    // next save tries to write there.
    std::ofstream(dir / "doc.bin", std::ios::trunc) << "kept";
    EXPECT_EQ(dw_save_document(dir.c_str(), name, read, length, 0, &error), DW_ERR_WRITE);
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(Contents(dir / "doc.bin"), "kept");
    // With the replace argument at 1 the same call succeeds; the size going from 4 back to 3000
    // shows that the content was exchanged.
    ASSERT_EQ(dw_save_document(dir.c_str(), name, read, length, 1, &error), DW_OK);
    EXPECT_EQ(Contents(dir / "doc.bin").size(), bytes.size());

    EXPECT_EQ(dw_save_document((dir / "absent").c_str(), name, read, length, 0, &error), DW_ERR_WRITE);
    EXPECT_EQ(error, ENOENT);
    for (const char *unsafe : {"../doc.bin", "a/b", "", ".."})
        EXPECT_EQ(dw_save_document(dir.c_str(), unsafe, read, length, 0, &error), DW_ERR_BAD_REQUEST) << unsafe;
    EXPECT_EQ(dw_save_document(dir.c_str(), nullptr, read, length, 0, &error), DW_ERR_BAD_REQUEST);
    // After two successful saves and several refused ones the folder holds doc.bin alone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no temporary file is left";
    std::filesystem::remove_all(dir);
}

TEST(DocumentLibrarySymbols, ListsEveryPartOfASheetWithItsFrame) {
    const auto bytes = dw::test::RandomBytes(30000, 8);
    Written w;
    // 250 is 2.5 inches, small enough that 30000 bytes need several symbols on a sheet.
    Write(bytes, 250, &w);
    const uint32_t parts = dw_sheets_symbols(w.sheets);
    ASSERT_GT(parts, dw_sheets_count(w.sheets)) << "several parts share a sheet";
    Reader r;
    AddSheets(w.sheets, r.reader);
    ASSERT_EQ(dw_reader_read_symbols(r.reader), DW_OK);
    ASSERT_EQ(dw_reader_symbol_count(r.reader), parts);
    // A set drops duplicates, so its size equals `parts` only if each symbol carries a different
    // part number.
    std::set<uint32_t> numbers;
    uint32_t lastPage = 0;
    for (uint32_t k = 0; k < parts; ++k) {
        dw_symbol s;
        ASSERT_EQ(dw_reader_symbol(r.reader, k, &s), DW_OK);
        EXPECT_EQ(s.parts, parts);
        numbers.insert(s.part);
        EXPECT_GE(s.page, lastPage) << "in the order of the pages";
        lastPage = s.page;
        EXPECT_GT(s.length, 80u) << "a slice and its part trailer";
        EXPECT_EQ(s.chars_per_line % 4, 0);
        /* TL, TR, BR, BL on a sheet of 4960 x 7015 dots, the frame no larger than the symbol asked */
        EXPECT_LT(s.corners[0], s.corners[2]);
        // Even indexes are x and odd ones y. Index 7 is the y of the bottom left corner, so y
        // grows down the page.
        EXPECT_LT(s.corners[1], s.corners[7]);
        EXPECT_GT(s.corners[4], s.corners[6]);
        for (int c = 0; c < 8; c += 2) {
            EXPECT_GE(s.corners[c], 0);
            EXPECT_LT(s.corners[c], 4960);
            EXPECT_LT(s.corners[c + 1], 7015);
        }
        // 2.5 × 600 = 1500 dots, with 10 more allowed for the corners found in the image.
        EXPECT_LE(s.corners[2] - s.corners[0], 1500 + 10) << "2.5 in at 600 dpi";
    }
    EXPECT_EQ(numbers.size(), parts);
    EXPECT_EQ(*numbers.begin(), 1u);
    // Indexes run from 0 to parts - 1, so `parts` is the first one refused.
    dw_symbol past;
    EXPECT_EQ(dw_reader_symbol(r.reader, parts, &past), DW_ERR_BAD_REQUEST);
}

TEST(DocumentLibrarySymbols, AWholeDocumentIsOneSymbolAndABlankPageNone) {
    const auto bytes = dw::test::RandomBytes(500, 9);
    Written w;
    Write(bytes, 0, &w);
    Reader r;
    AddSheets(w.sheets, r.reader);
    ASSERT_EQ(dw_reader_read_symbols(r.reader), DW_OK);
    ASSERT_EQ(dw_reader_symbol_count(r.reader), 1u);
    dw_symbol s;
    ASSERT_EQ(dw_reader_symbol(r.reader, 0, &s), DW_OK);
    // A document that was not divided has 0 for both numbers, while divided ones count from 1;
    // dw_reader_parts still reports 1 for such a document.
    EXPECT_EQ(s.part, 0);
    EXPECT_EQ(s.parts, 0);
    EXPECT_GE(s.length, 80u) << "the document with its trailer";

    // All samples are 255, which is white in grey, so there is nothing to find.
    const std::vector<uint8_t> blank(600 * 600, 255);
    Reader none;
    ASSERT_EQ(dw_reader_add_grey(none.reader, blank.data(), 600, 600, 600, 300), DW_OK);
    const int32_t result = dw_reader_read_symbols(none.reader);
    EXPECT_TRUE(result == DW_NO_FRAME || result == DW_NO_SYMBOL) << result;
    EXPECT_EQ(dw_reader_symbol_count(none.reader), 0u);
}

} // namespace
