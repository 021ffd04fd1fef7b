/* A failed read is told by its cause in plain words, and by what to try where there is
 * something; never by the reader program's "Unknown error". */
#include "dotweave/dotweave.h"
#include "tools/exit_codes.h"
#include "tools/result_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace dw::cli {
namespace {

// Checks the texts that explain a failure to the user. For each result code the full message must
// start with the text of its cause, followed by "; " and a remedy where one is expected, and by
// nothing otherwise. Exit codes are then checked for having a distinct meaning each.
TEST(ResultMessage, CauseFirstThenTheRemedy) {
    const struct {
        int32_t result;
        const char *remedyNames; /* a word of the remedy, "" for a failure with none */
    } cases[] = {
        {DW_NO_FRAME, "scan"},         {DW_NO_SYMBOL, "page"},      {DW_ERR_NO_CHARS_PER_LINE, "-c"},
        {DW_ERR_DATA_CRC, "scan"},     {DW_ERR_HEADER_CRC, "scan"}, {DW_ERR_IMAGE, "PNG"},
        {DW_ERR_STEEP_VIEW, "camera"}, {DW_ERR_BLURRED, "focus"},   {DW_ERR_MEMORY, ""},
        {DW_ERR_FRAMER_MEMORY, ""},
    };
    EXPECT_EQ(ExitCodeFor(DW_NO_SYMBOL), kExitNoSymbol);
    // A steep view and a blurred image have separate messages but share one exit code.
    EXPECT_EQ(ExitCodeFor(DW_ERR_STEEP_VIEW), kExitDamaged);
    EXPECT_EQ(ExitCodeFor(DW_ERR_BLURRED), kExitDamaged);
    for (const auto &c : cases) {
        const std::string message = ResultMessage(c.result), cause = ResultText(c.result);
        EXPECT_EQ(message.rfind(cause, 0), 0u) << c.result << ": " << message;
        EXPECT_EQ(message.find("Unknown error"), std::string::npos) << c.result << ": " << message;
        if (*c.remedyNames) {
            EXPECT_EQ(message.compare(cause.size(), 2, "; "), 0) << c.result << ": " << message;
            // The search starts behind the cause, so a word that occurs only in the cause does not
            // count as a remedy.
            EXPECT_NE(message.find(c.remedyNames, cause.size()), std::string::npos) << c.result << ": " << message;
        } else {
            EXPECT_EQ(message, cause) << c.result;
        }
    }
}

TEST(ExitCodeMeaning, EveryCodeHasItsOwnMeaning) {
    // The list is kept by hand: a new exit code is checked only once it is added here.
    const int codes[] = {kExitOk,          kExitFailure,      kExitUsage,      kExitIo,         kExitTooLong,
                         kExitGeometry,    kExitNoSymbol,     kExitDamaged,    kExitPassword,   kExitCancelled,
                         kExitBadDocument, kExitPartsMissing, kExitNoTerminal, kExitBadPassword};
    std::set<std::string> meanings;
    for (int code : codes) {
        const std::string meaning = ExitCodeMeaning(code);
        // -1 is not in the list, so its text stands for any code without a meaning of its own.
        EXPECT_NE(meaning, ExitCodeMeaning(-1)) << code << " is not an unknown code";
        EXPECT_TRUE(meanings.insert(meaning).second) << code << " shares its meaning: " << meaning;
    }
}

} // namespace
} // namespace dw::cli
