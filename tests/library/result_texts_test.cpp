/* Every result has one text: the library's dw_result_text, the command's messages and the
 * reader program's status lines say the same for each, and every text is its own. */
#include "dotweave/document.h"
#include "library/result_table.h"
#include "readroad/status_text.h"
#include "tools/result_text.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <initializer_list>
#include <set>
#include <string>

namespace dw {
namespace {

using TextFunction = const char *(*)(int32_t);

/* dw_result_text as the installed library exports it. */
TextFunction LibraryText() {
    // RTLD_LOCAL keeps the library's names to itself, so the dw_result_text found here is compared
    // with the one the test is linked to. The handle stays open because the returned function is
    // called long after. Either step failing gives null, and dlerror then has the reason.
    void *library = dlopen(DOTWEAVE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    return library != nullptr ? reinterpret_cast<TextFunction>(dlsym(library, "dw_result_text")) : nullptr;
}

TEST(ResultTexts, TheLibraryTheCommandAndTheProgramSayTheSame) {
    const TextFunction libraryText = LibraryText();
    ASSERT_NE(libraryText, nullptr) << dlerror();
    int count = 0;
    const ResultEntry *entries = ResultEntries(&count);
    // An empty or cut-off table would let the loop below pass with little or nothing checked.
    ASSERT_GT(count, 20);
    std::set<int32_t> codes;
    std::set<std::string> texts;
    for (const ResultEntry *e = entries; e != entries + count; ++e) {
        SCOPED_TRACE(e->code);
        // insert gives false in second when the value is already in the set, which is how repeated
        // codes, and texts below, are found.
        EXPECT_TRUE(codes.insert(e->code).second) << "the code has two entries";
        const std::string text = libraryText(e->code);
        EXPECT_TRUE(texts.insert(text).second) << "two codes share the text " << text;
        EXPECT_EQ(text, dw_result_text(e->code));
        EXPECT_EQ(text, cli::ResultMessage(e->code));
        // The message is the text, then "; " and the remedy if there is one. For DW_NO_FRAME that
        // joins "no symbol found on the page" and "scan the whole symbol...".
        EXPECT_EQ(text, std::string(cli::ResultText(e->code)) +
                            (cli::ResultRemedy(e->code) ? std::string("; ") + cli::ResultRemedy(e->code) : ""));
        EXPECT_EQ(text.find("Unknown error"), std::string::npos);
        /* the program's status list: its own line where it has one, else the same text */
        if (e->statusLine == nullptr) {
            // Without a status line of its own, the text is added to the line already begun:
            // "Reading file : a.png..." followed by the text.
            EXPECT_EQ(ResultStatusText(e->code), text);
            EXPECT_EQ(ResultLine(e->code, "Reading file : a.png..."), "Reading file : a.png..." + text);
        } else {
            // An entry's own status line replaces the begun line instead of extending it.
            EXPECT_EQ(ResultLine(e->code, "Reading file : a.png..."), e->statusLine);
        }
    }
    // The loop checks only what the table has; this makes sure that these codes are in it.
    for (int32_t code : std::initializer_list<int32_t>{DW_OK, DW_NO_FRAME, DW_ERR_DATA_CRC, DW_ERR_PARTS_MISSING,
                                                       DW_ERR_OTHER_DOCUMENT})
        EXPECT_EQ(codes.count(code), 1u) << code;
}

TEST(ResultTexts, ACodeWithoutAnEntryIsAnUnexpectedFailure) {
    const TextFunction libraryText = LibraryText();
    ASSERT_NE(libraryText, nullptr) << dlerror();
    // DW_NO_GAIN is a named code but has no entry, so it gets the same fallback as the plain
    // numbers.
    for (int32_t code : std::initializer_list<int32_t>{DW_NO_GAIN, -2, -29, 12345, INT32_MIN}) {
        SCOPED_TRACE(code);
        EXPECT_STREQ(libraryText(code), "unexpected failure");
        EXPECT_EQ(cli::ResultMessage(code), "unexpected failure");
        EXPECT_EQ(ResultStatusText(code), "unexpected failure");
    }
    EXPECT_STREQ(libraryText(DW_NO_FRAME),
                 "no symbol found on the page; scan the whole symbol with its frame and some white around it, at 300 "
                 "dpi or more");
}

TEST(ResultTexts, UnpackingFailuresSayWhatHappenedToTheDocument) {
    // These texts are separate from the table, where no two codes may share one: here
    // DW_ERR_DECOMPRESS and DW_NOT_COMPRESSED say the same. Null covers DW_OK as well.
    const struct {
        int32_t code;
        const char *text; /* null: the data is no document */
    } cases[] = {
        {DW_ERR_CHECK_VALUE, "the password is wrong"},
        {DW_ERR_CANCELLED, "no password was given"},
        {DW_ERR_MEMORY, "not enough memory to expand the document"},
        {DW_ERR_DECOMPRESS, "the document could not be decompressed (the symbol holds damaged data)"},
        {DW_NOT_COMPRESSED, "the document could not be decompressed (the symbol holds damaged data)"},
        {DW_ERR_BAD_REQUEST, nullptr},
        {DW_ERR_DATA_CRC, nullptr},
        {DW_OK, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const char *text = UnpackFailureText(c.code);
        if (c.text == nullptr)
            EXPECT_EQ(text, nullptr);
        else
            EXPECT_STREQ(text, c.text);
    }
}

} // namespace
} // namespace dw
