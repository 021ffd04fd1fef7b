/* Names made storable: what a plain name cannot hold becomes '_', a long name is shortened
 * before its extension at a whole character, and a storable name is left as it is. */
#include "document/file_name.h"
#include "document/trailer.h"

#include <gtest/gtest.h>

#include <string>

namespace dw {
namespace {

TEST(StorableFileName, EveryNameBecomesOneThatCanBeStored) {
    const std::string long60(60, 'a');
    const struct {
        std::string name, stored;
    } cases[] = {
        {"letter.txt", "letter.txt"},
        {"r\xC3\xA9sum\xC3\xA9.pdf", "r\xC3\xA9sum\xC3\xA9.pdf"}, /* UTF-8 stays */
        {"a:b.txt", "a_b.txt"},
        {"back\\slash", "back_slash"},
        {"tab\there\x7F", "tab_here_"},
        {"caf\xE9.txt", "caf_.txt"}, /* a Latin-1 byte is no UTF-8 */
        {"\xC3(x", "_(x"},           /* a sequence cut short */
        {long60 + "bcdefgh.txt", long60 + ".txt"},
        {long60 + "\xC3\xA9\xC3\xA9" + ".tar.gz", long60 + ".gz"}, /* no room for half an e-acute */
        {std::string(70, 'z'), std::string(64, 'z')},
        {std::string(59, 'a') + "\xE2\x82\xAC\xE2\x82\xAC" + ".txt", std::string(59, 'a') + ".txt"},
        {std::string(58, 'a') + "\xE2\x82\xAC\xE2\x82\xAC" + "x", std::string(58, 'a') + "\xE2\x82\xAC\xE2\x82\xAC"},
        {"", "_"},
        {".", "_"},
        {"..", "_"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stored = StorableFileName(c.name);
        EXPECT_EQ(stored, c.stored);
        EXPECT_TRUE(IsPlainFileName(stored));
        EXPECT_LE(stored.size(), kFileNameField);
        for (size_t i = 0; i < stored.size();) {
            const size_t n = Utf8SequenceLength(stored, i);
            ASSERT_NE(n, 0u) << "at " << i;
            i += n;
        }
    }
}

} // namespace
} // namespace dw
