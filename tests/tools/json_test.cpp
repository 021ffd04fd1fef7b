/* JSON strings are valid UTF-8 whatever bytes a stored file name holds, and JSON values are
 * written compact, their keys in the order they were set. */
#include "tools/json.h"

#include <gtest/gtest.h>

namespace dw::cli {
namespace {

// Compares the text that JsonString and JsonText give with expected strings, character by
// character, so a change in escaping, spacing or key order fails here. The first test feeds
// JsonString single strings from a table, and the second nests such strings in a value written by
// JsonText. The last parses JsonText's output again and compares values instead of text.
TEST(JsonString, EscapesAndReplacesWhatIsNotUtf8) {
    const struct {
        const char *what;
        std::string text, json;
    } cases[] = {
        {"plain", "letter.txt", "\"letter.txt\""},
        {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"control characters and DEL", std::string("\x01\n\x1f\x7f", 4), "\"\\u0001\\u000a\\u001f\\u007f\""},
        {"two-byte letter kept", "caf\xc3\xa9", "\"caf\xc3\xa9\""},
        {"three- and four-byte characters kept", "\xe2\x82\xac\xf0\x9f\x98\x80", "\"\xe2\x82\xac\xf0\x9f\x98\x80\""},
        {"a lone byte",
         "a\xff"
         "b",
         "\"a\\ufffdb\""},
        {"a Latin-1 name", "r\xe9sum\xe9.txt", "\"r\\ufffdsum\\ufffd.txt\""},
        {"a sequence cut at the end", "x\xc3", "\"x\\ufffd\""},
        {"a sequence cut by ASCII",
         "\xe2\x82"
         "a",
         "\"\\ufffd\\ufffda\""},
        {"an overlong slash", "\xc0\xaf", "\"\\ufffd\\ufffd\""},
        {"an overlong three-byte form", "\xe0\x80\xaf", "\"\\ufffd\\ufffd\\ufffd\""},
        {"a surrogate", "\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},
        {"a stray continuation byte", "\x80", "\"\\ufffd\""},
    };
    for (const auto &c : cases) EXPECT_EQ(JsonString(c.text), c.json) << c.what;
}

TEST(JsonText, WritesValuesCompactInTheirOrderWithTheStringsOfJsonString) {
    // Bad bytes and a newline in one string, so replacement and escaping are both needed.
    const std::string name("r\xe9sum\xe9\n.txt");
    Json value;
    value["result"] = -30;
    value["file"] = name;
    // Above 2147483647, so a signed 32-bit conversion would print -294967296.
    value["bytes"] = uint32_t{4000000000u};
    value["encrypted"] = true;
    value["missing"] = Json::array({2, 5});
    value["unread"] = Json::array();
    // The key holds DEL, since keys need the same escaping as values.
    value["symbol"] = {{"dotsPerCell", {3, 3}}, {"a\x7f", nullptr}};
    EXPECT_EQ(JsonText(value), "{\"result\":-30,\"file\":\"r\\ufffdsum\\ufffd\\u000a.txt\","
                               "\"bytes\":4000000000,\"encrypted\":true,\"missing\":[2,5],\"unread\":[],"
                               "\"symbol\":{\"dotsPerCell\":[3,3],\"a\\u007f\":null}}");
    EXPECT_EQ(JsonText(Json("plain")), "\"plain\"");
    EXPECT_EQ(JsonText(Json::object()), "{}");
}

// Limited to UTF-8 because replacement loses the original: a byte FF would come back as U+FFFD and
// compare unequal.
TEST(JsonText, ReadsBackAsTheValueWhenItsTextIsUtf8) {
    const Json value = {{"text", "tab\there \"quoted\" caf\xc3\xa9 \x01"}, {"list", {1, "two", false, {{"k", 3}}}}};
    EXPECT_EQ(Json::parse(JsonText(value)), value);
}

} // namespace
} // namespace dw::cli
