/* libdotweave through its C interface: documents onto sheets and back from their bitmaps
 * and files, parts that are missing, passwords, progress and cancelling, refusals, and
 * two documents at once on two threads. */
#include "dotweave/document.h"
#include "sheets/part_caption.h"
#include "tests/support/random_bytes.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

/* Captions fill cairo's and fontconfig's font caches, which live as long as the process;
 * the library leaves them be (another thread may be drawing), so the test process lets go
 * of them at its end, as the command does, and a leak checker sees nothing left. */
class ReleaseFontsAtExit : public ::testing::Environment {
public:
    void TearDown() override { dw::sheets::ReleaseCaptionFonts(); }
};
// The initialiser registers the environment before main starts, as GoogleTest needs it before the
// tests run. GoogleTest takes ownership of the object, so nothing here deletes it.
const auto *const kFonts = ::testing::AddGlobalTestEnvironment(new ReleaseFontsAtExit);

// Owns the options for the length of a test. An ASSERT that fails returns from the test at once,
// and the destructor still frees them.
struct Options {
    dw_write_options *options = dw_write_options_new();
    ~Options() { dw_write_options_free(options); }
};

// Starts out null because the handle comes from dw_write_document, which the tests call after
// declaring this. From then on the destructor owns the sheets, so a test must not free them
// itself.
struct Sheets {
    dw_sheets *sheets = nullptr;
    ~Sheets() { dw_sheets_free(sheets); }
};

// Makes a fresh reader with no pages, password callback or progress callback, and frees it at the
// end of the scope. Pointers got from dw_reader_bytes must not be used after that.
struct Reader {
    dw_reader *reader = dw_reader_new();
    ~Reader() { dw_reader_free(reader); }
};

/* Adds the sheets' bitmaps, all but sheet `skip`, as pages of the reader. */
void AddSheets(const dw_sheets *sheets, dw_reader *reader, uint32_t skip = UINT32_MAX) {
    for (uint32_t k = 0; k < dw_sheets_count(sheets); ++k) {
        // The default skip, UINT32_MAX, equals no index the loop reaches, so every sheet is added
        // unless a caller names one.
        if (k == skip) continue;
        MonoBitmap *bitmap = nullptr;
        // A failing ASSERT returns from this helper only; the calling test goes on and meets the
        // lack of pages in its own checks.
        ASSERT_EQ(dw_sheets_bitmap(sheets, k, &bitmap), DW_OK);
        EXPECT_EQ(dw_reader_add_mono(reader, bitmap->bits, bitmap->width, bitmap->height, bitmap->bytesPerLine, 600),
                  DW_OK);
        // The bitmap is freed as soon as it has been added, so the later dw_reader_read has to
        // work without the caller's pixels.
        dw_bitmap_free(bitmap);
    }
}

// Copies the bytes out of the reader, so the result can outlive it, as the thread test needs. Call
// it only after a read that gave DW_OK: without a document the pointer is null.
std::vector<uint8_t> Document(const dw_reader *reader) {
    uint32_t length = 0;
    const uint8_t *bytes = dw_reader_bytes(reader, &length);
    return {bytes, bytes + length};
}

TEST(DocumentLibrary, AOneSymbolDocumentComesBackFromItsSheet) {
    const auto bytes = dw::test::RandomBytes(2000, 3);
    int32_t result = 0;
    Sheets s;
    s.sheets = dw_write_document(bytes.data(), uint32_t(bytes.size()), "notes.bin", nullptr, nullptr, nullptr,
                                 &result);
    ASSERT_EQ(result, DW_OK) << dw_result_text(result);
    EXPECT_EQ(dw_sheets_count(s.sheets), 1u);
    EXPECT_EQ(dw_sheets_symbols(s.sheets), 1u);
    MonoBitmap *sheet = nullptr;
    ASSERT_EQ(dw_sheets_bitmap(s.sheets, 0, &sheet), DW_OK);
    // A4 is 210 by 297 mm: 210 / 25.4 * 600 = 4960.6 and 297 / 25.4 * 600 = 7015.7, and the
    // fractions are dropped.
    EXPECT_EQ(sheet->width, 4960); /* A4 at 600 dpi */
    EXPECT_EQ(sheet->height, 7015);
    dw_bitmap_free(sheet);
    // Sheets are numbered from 0, so with one sheet the index 1 is the first one out of range.
    EXPECT_EQ(dw_sheets_bitmap(s.sheets, 1, &sheet), DW_ERR_BAD_REQUEST);
    Reader r;
    AddSheets(s.sheets, r.reader);
    ASSERT_EQ(dw_reader_read(r.reader), DW_OK);
    EXPECT_STREQ(dw_reader_name(r.reader), "notes.bin");
    EXPECT_EQ(Document(r.reader), bytes);
}

TEST(DocumentLibrary, ADocumentInPartsNamesThePartsOfAMissingSheet) {
    const auto bytes = dw::test::RandomBytes(150000, 4);
    Options o;
    ASSERT_EQ(dw_write_options_set_paper(o.options, DW_PAPER_LETTER), DW_OK);
    ASSERT_EQ(dw_write_options_set_margins(o.options, 40, 40), DW_OK);
    int32_t result = 0;
    Sheets s;
    s.sheets = dw_write_document(bytes.data(), uint32_t(bytes.size()), "big.bin", o.options, nullptr, nullptr,
                                 &result);
    ASSERT_EQ(result, DW_OK) << dw_result_text(result);
    // The rest of the test leaves out a sheet and still needs others to read, so it stops here if
    // the document fits on one.
    ASSERT_GE(dw_sheets_count(s.sheets), 2u);
    ASSERT_GE(dw_sheets_symbols(s.sheets), 2u);
    MonoBitmap *sheet = nullptr;
    ASSERT_EQ(dw_sheets_bitmap(s.sheets, 0, &sheet), DW_OK);
    // Letter is 8.5 inches wide, and 8.5 * 600 = 5100.
    EXPECT_EQ(sheet->width, 5100); /* Letter at 600 dpi */
    dw_bitmap_free(sheet);

    Reader whole;
    AddSheets(s.sheets, whole.reader);
    ASSERT_EQ(dw_reader_read(whole.reader), DW_OK);
    EXPECT_EQ(Document(whole.reader), bytes);

    // The index of the last sheet, counted from 0. AddSheets passes over it, so the parts on it
    // are the ones that go missing.
    const uint32_t last = dw_sheets_count(s.sheets) - 1;
    Reader lacking;
    AddSheets(s.sheets, lacking.reader, last);
    ASSERT_EQ(dw_reader_read(lacking.reader), DW_ERR_PARTS_MISSING);
    uint32_t count = 0, missing[8] = {};
    // The call gives the total number of parts through count and writes the numbers of the missing
    // ones into an array with room for 8.
    const uint32_t n = dw_reader_missing(lacking.reader, &count, missing, 8);
    EXPECT_EQ(count, dw_sheets_symbols(s.sheets));
    // Without at least one missing part, missing[n - 1] below would index before the array.
    ASSERT_GE(n, 1u);
    // Part numbers start at 1, so the highest one equals the total: in a document of 5 parts the
    // last is part 5.
    EXPECT_EQ(missing[n - 1], count) << "the last sheet holds the last part";
    EXPECT_EQ(dw_reader_bytes(lacking.reader, nullptr), nullptr) << "no document without its parts";
}

// The script for one read: answers[0] is given at the first try, answers[1] at the second. The
// last attempt number seen stays in asked, which shows how often the reader came back.
struct PasswordAnswers {
    std::vector<std::string> answers;
    int32_t asked = 0;
};

// The reader calls this with attempts counted from 1. A positive result is the length of the
// password put in the buffer; 0 means that no password is given, and the read ends as cancelled.
int32_t Answer(void *user, int32_t attempt, char *buffer, uint32_t size) {
    auto *a = static_cast<PasswordAnswers *>(user);
    a->asked = attempt;
    // Running out of answers counts as giving up, just like an empty answer. With {"wrong", ""}
    // the second attempt returns 0, so asked is 2.
    if (size_t(attempt) > a->answers.size() || a->answers[attempt - 1].empty()) return 0;
    const std::string &p = a->answers[attempt - 1];
    // No terminating zero is written; the returned length tells where the password ends. The copy
    // never goes beyond the size of the buffer.
    std::memcpy(buffer, p.data(), std::min<size_t>(p.size(), size));
    return int32_t(p.size());
}

TEST(DocumentLibrary, AnEncryptedDocumentTakesThreeTriesAtItsPassword) {
    const auto bytes = dw::test::RandomBytes(500, 5);
    Options o;
    ASSERT_EQ(dw_write_options_set_password(o.options, "right", 5), DW_OK);
    int32_t result = 0;
    Sheets s;
    s.sheets = dw_write_document(bytes.data(), uint32_t(bytes.size()), "secret.txt", o.options, nullptr, nullptr,
                                 &result);
    ASSERT_EQ(result, DW_OK);
    // A right answer ends the asking at once, even at the third try. Three wrong ones give
    // DW_ERR_CHECK_VALUE, while giving up at the second gives DW_ERR_CANCELLED, so a caller can
    // tell the two apart.
    const struct {
        std::vector<std::string> answers;
        int32_t result, asked;
    } cases[] = {
        {{"right"}, DW_OK, 1},
        {{"wrong", "worse", "right"}, DW_OK, 3},
        {{"wrong", "worse", "bad"}, DW_ERR_CHECK_VALUE, 3},
        {{"wrong", ""}, DW_ERR_CANCELLED, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answers.size());
        // Each case has its own reader, so the attempts start again from 1 and no earlier read can
        // have an influence.
        Reader r;
        AddSheets(s.sheets, r.reader);
        PasswordAnswers answers{c.answers};
        // The reader is handed the address of answers, which therefore has to stay alive until
        // dw_reader_read has returned.
        dw_reader_set_password(r.reader, Answer, &answers);
        EXPECT_EQ(dw_reader_read(r.reader), c.result);
        EXPECT_EQ(answers.asked, c.asked);
        if (c.result == DW_OK) {
            EXPECT_EQ(Document(r.reader), bytes);
        }
    }
    Reader none; /* no callback: nobody to ask */
    AddSheets(s.sheets, none.reader);
    EXPECT_EQ(dw_reader_read(none.reader), DW_ERR_CANCELLED);
}

// Collects what Progress is told: each pair of done and total in order, and the latest stage.
// Initialised as {{}, 0, 1}, it has no calls yet and stops at the first item done.
struct Told {
    std::vector<std::pair<uint32_t, uint32_t>> calls;
    int32_t stage = 0;
    uint32_t stopAt = 0; /* 0: never */
};

// Returning 0 asks the library to cancel and 1 lets it go on. The call is recorded before the
// decision, so the one that cancels is counted too.
int32_t Progress(void *user, int32_t stage, uint32_t done, uint32_t total) {
    auto *t = static_cast<Told *>(user);
    t->stage = stage;
    t->calls.emplace_back(done, total);
    return done == t->stopAt ? 0 : 1;
}

TEST(DocumentLibrary, ProgressReachesItsUserAndCancels) {
    const auto bytes = dw::test::RandomBytes(150000, 6);
    Told drawing;
    int32_t result = 0;
    Sheets s;
    s.sheets = dw_write_document(bytes.data(), uint32_t(bytes.size()), "big.bin", nullptr, Progress, &drawing,
                                 &result);
    ASSERT_EQ(result, DW_OK);
    const uint32_t parts = dw_sheets_symbols(s.sheets);
    // Drawing reports once for each symbol, not for each sheet, and the last report has done equal
    // to total.
    ASSERT_EQ(drawing.calls.size(), parts);
    EXPECT_EQ(drawing.stage, DW_STAGE_DRAWING);
    EXPECT_EQ(drawing.calls.back(), std::make_pair(parts, parts));

    Told stopped{{}, 0, 1};
    EXPECT_EQ(dw_write_document(bytes.data(), uint32_t(bytes.size()), "big.bin", nullptr, Progress, &stopped,
                                &result),
              nullptr);
    EXPECT_EQ(result, DW_ERR_CANCELLED);
    // One call in all shows that the library stops reporting once it has been told to cancel.
    EXPECT_EQ(stopped.calls.size(), 1u);

    Reader r;
    AddSheets(s.sheets, r.reader);
    Told reading{{}, 0, 1};
    dw_reader_set_progress(r.reader, Progress, &reading);
    EXPECT_EQ(dw_reader_read(r.reader), DW_ERR_CANCELLED);
    EXPECT_EQ(reading.stage, DW_STAGE_READING);
    // Reading counts pages, here one for each sheet added, whereas drawing counted symbols.
    EXPECT_EQ(reading.calls.front().second, dw_sheets_count(s.sheets));
}

TEST(DocumentLibrary, BadRequestsAreRefusedWithTheirResult) {
    const auto bytes = dw::test::RandomBytes(100, 7);
    // One byte over the largest payload, the smallest length that has to be refused as too long.
    const auto tooMany = dw::test::RandomBytes(DW_MAX_PAYLOAD + 1, 7);
    // Each row breaks one rule: no name, no data for a length of 100, a name with a path in it, an
    // empty name, and too many bytes. Only the last has a result of its own.
    const struct {
        const uint8_t *bytes;
        uint32_t length;
        const char *name;
        int32_t result;
    } writes[] = {
        {bytes.data(), 100, nullptr, DW_ERR_BAD_REQUEST},
        {nullptr, 100, "a.txt", DW_ERR_BAD_REQUEST},
        {bytes.data(), 100, "../a.txt", DW_ERR_BAD_REQUEST},
        {bytes.data(), 100, "", DW_ERR_BAD_REQUEST},
        {tooMany.data(), uint32_t(tooMany.size()), "a.txt", DW_ERR_TOO_LONG},
    };
    for (const auto &w : writes) {
        SCOPED_TRACE(w.name ? w.name : "(null)");
        int32_t result = 0;
        EXPECT_EQ(dw_write_document(w.bytes, w.length, w.name, nullptr, nullptr, nullptr, &result), nullptr);
        EXPECT_EQ(result, w.result);
    }
    Options o;
    // The limit is 2000, which is accepted further down, so 2001 is the first value over it.
    EXPECT_EQ(dw_write_options_set_margins(o.options, 2001, 0), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(dw_write_options_set_symbol(o.options, 0, 0, 42, 0), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(dw_write_options_set_error_correction(o.options, 101), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(dw_write_options_set_resolutions(o.options, 600, 0, 300), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(dw_write_options_set_password(o.options, "", 0), DW_ERR_BAD_REQUEST);
    // The length of 3 takes in the zero byte between the letters. Read as a C string, the password
    // would be just "a" and would pass unnoticed.
    EXPECT_EQ(dw_write_options_set_password(o.options, "a\0b", 3), DW_ERR_BAD_REQUEST);
    const std::string long_(DW_MAX_PASSWORD + 1, 'x');
    EXPECT_EQ(dw_write_options_set_password(o.options, long_.data(), uint32_t(long_.size())), DW_ERR_BAD_REQUEST);
    /* a size the sheet cannot take is the writer's answer when the sheets are made */
    ASSERT_EQ(dw_write_options_set_margins(o.options, 2000, 2000), DW_OK);
    int32_t result = 0;
    EXPECT_EQ(dw_write_document(bytes.data(), 100, "a.txt", o.options, nullptr, nullptr, &result), nullptr);
    EXPECT_EQ(result, DW_ERR_TOO_WIDE);

    Reader r;
    const std::vector<uint8_t> page(100 * 100, 255);
    // This has to come before the first page that is accepted, because it checks a reader with
    // nothing to read.
    EXPECT_EQ(dw_reader_read(r.reader), DW_ERR_BAD_REQUEST) << "no pages";
    // A row of 100 grey pixels needs 100 bytes, so a stride of 99 is too short.
    EXPECT_EQ(dw_reader_add_grey(r.reader, page.data(), 100, 100, 99, 300), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(dw_reader_add_grey(r.reader, page.data(), 0, 100, 100, 300), DW_ERR_BAD_REQUEST);
    // The sides multiply to 2^40 bytes, more than 32 bits can hold, while the buffer has 10000.
    // The refusal has to come before any pixel is read.
    EXPECT_EQ(dw_reader_add_grey(r.reader, page.data(), 1 << 20, 1 << 20, 1 << 20, 300), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(dw_reader_add_file(r.reader, "/nonexistent/page.png"), DW_ERR_IMAGE);
    ASSERT_EQ(dw_reader_add_grey(r.reader, page.data(), 100, 100, 100, 300), DW_OK);
    EXPECT_EQ(dw_reader_read(r.reader), DW_NO_FRAME) << "a blank page holds no symbol";
}

TEST(DocumentLibrary, SheetFilesReadBackAndAFailedWriteLeavesNothing) {
    const std::string dir = dw::test::MakeTempDir("dwlibrary");
    ASSERT_FALSE(dir.empty());
    const auto bytes = dw::test::RandomBytes(150000, 8);
    int32_t result = 0;
    Sheets s;
    s.sheets = dw_write_document(bytes.data(), uint32_t(bytes.size()), "big.bin", nullptr, nullptr, nullptr, &result);
    ASSERT_EQ(result, DW_OK);
    const uint32_t sheets = dw_sheets_count(s.sheets);
    ASSERT_GE(sheets, 2u);
    // Formats that this build cannot both write and read back are passed over through inThisBuild;
    // TIFF is always tried. For numbered formats the path is a pattern: "sheet.png" becomes
    // "sheet-1.png", "sheet-2.png" and so on.
    const struct {
        dw_format format;
        const char *path;
        bool numbered; /* one file a sheet, "sheet-1.png", ... */
        bool inThisBuild;
    } cases[] = {
        {DW_FORMAT_PDF, "sheets.pdf", false, DOTWEAVE_READS_PDF},
        {DW_FORMAT_TIFF, "sheets.tif", false, true},
        {DW_FORMAT_IMAGES, "sheet.png", true, DOTWEAVE_WRITES_PNG},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        if (!c.inThisBuild) continue;
        ASSERT_EQ(dw_sheets_write(s.sheets, (dir + "/" + c.path).c_str(), c.format), DW_OK);
        Reader r;
        // A PDF or TIFF holds all the sheets, so adding one file brings in every page. Images need
        // one call for each sheet, with file numbers that start at 1.
        if (!c.numbered) {
            ASSERT_EQ(dw_reader_add_file(r.reader, (dir + "/" + c.path).c_str()), DW_OK);
        }
        for (uint32_t k = 1; c.numbered && k <= sheets; ++k)
            ASSERT_EQ(dw_reader_add_file(r.reader, (dir + "/sheet-" + std::to_string(k) + ".png").c_str()), DW_OK)
                << k;
        ASSERT_EQ(dw_reader_read(r.reader), DW_OK);
        EXPECT_EQ(Document(r.reader), bytes);
    }
    // The numbering ends with the last sheet: for 3 sheets there must be no "sheet-4.png".
    EXPECT_FALSE(std::filesystem::exists(dir + "/sheet-" + std::to_string(sheets + 1) + ".png"));
    // The folder "none" does not exist, so each format has to fail with DW_ERR_WRITE, and the
    // check after the loop shows that the folder was not made on the way.
    for (const dw_format format : {DW_FORMAT_PDF, DW_FORMAT_TIFF, DW_FORMAT_IMAGES})
        EXPECT_EQ(dw_sheets_write(s.sheets, (dir + "/none/sheets.pdf").c_str(), format), DW_ERR_WRITE) << format;
    EXPECT_FALSE(std::filesystem::exists(dir + "/none"));
    std::filesystem::remove_all(dir);
}

TEST(DocumentLibrary, TwoThreadsEachWriteAndReadTheirOwnDocument) {
    std::vector<uint8_t> back[2];
    int32_t results[2] = {};
    const std::vector<uint8_t> documents[2] = {dw::test::RandomBytes(60000, 9), dw::test::RandomBytes(3000, 10)};
    // Each thread touches only the elements at its own k and has its own sheets and reader, so the
    // arrays need no lock. What the library shares inside is all that the two have in common.
    auto run = [&](int k) {
        Sheets s;
        s.sheets = dw_write_document(documents[k].data(), uint32_t(documents[k].size()), "doc.bin", nullptr, nullptr,
                                     nullptr, &results[k]);
        if (results[k] != DW_OK) return;
        Reader r;
        AddSheets(s.sheets, r.reader);
        results[k] = dw_reader_read(r.reader);
        // The bytes are copied before r goes out of scope and frees the reader.
        if (results[k] == DW_OK) back[k] = Document(r.reader);
    };
    std::thread first(run, 0), second(run, 1);
    // Both threads must be joined before the arrays are read below, and before the locals that run
    // captures by reference go away.
    first.join();
    second.join();
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(results[k], DW_OK) << k;
        EXPECT_EQ(back[k], documents[k]) << k;
    }
}

} // namespace
