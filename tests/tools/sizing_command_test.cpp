/* dotweave info says what dotweave encode makes of the same document and options, and
 * both name the limit or the choices a request runs into. */
#include "tests/support/random_bytes.h"
#include "tests/tools/json_field.h"
#include "tests/tools/tool_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dw::test::JsonNumber;

class SizingCommand : public dw::test::ToolFixture {
protected:
    /* The command's JSON on standard output. */
    std::string Json(const std::string &args, int *code = nullptr) {
        // Run adds its own redirect for standard error after this one, so answer.json holds
        // standard output alone. The next call overwrites it, which is why the text is returned at
        // once.
        const int c = Run(Tool() + " " + args + " --json > answer.json");
        // A caller that passes code judges the exit itself. Without it a nonzero exit marks the
        // test failed but does not stop it, and the text is still returned.
        if (code)
            *code = c;
        else
            EXPECT_EQ(c, 0) << args << ": " << Text("stderr");
        return Text("answer.json");
    }
};

std::vector<uint8_t> Letter(size_t size) {
    std::string text;
    while (text.size() < size) text += "Dear reader, this line of a letter compresses well. ";
    // The loop adds whole sentences of 52 characters and so overshoots: for 200000 it stops at
    // 3847 of them, 200044 characters, and the cut gives the exact size.
    text.resize(size);
    return {text.begin(), text.end()};
}

TEST_F(SizingCommand, InfoPredictsWhatEncodeMakes) {
    const struct {
        std::vector<uint8_t> document;
        // The options are appended straight to the output name, so each nonempty string has to
        // begin with a space.
        std::string options, output;
    } cases[] = {
        {dw::test::RandomBytes(3000, 1), "", "doc.png"},
        {Letter(200000), "", "doc.pdf"},                  /* compresses into one symbol */
        {dw::test::RandomBytes(60000, 2), "", "doc.png"}, /* two parts on A4 */
        {dw::test::RandomBytes(120000, 3), " --paper letter -p 300", "doc.pdf"},
        {dw::test::RandomBytes(100000, 4), " -c 16", "doc.pdf"}, /* narrow parts, several a page */
        {dw::test::RandomBytes(40000, 5), " -w 150 -H 300 --no-compress", "doc.ps"},
        {dw::test::RandomBytes(20000, 6), " --left 300 --top 450 -s 600", "doc.png"},
    };
    for (const auto &c : cases) {
        Write("doc.bin", c.document);
        const std::string info = Json("info doc.bin -o " + c.output + c.options);
        const std::string encoded = Json("encode doc.bin -o " + c.output + c.options);
        for (const char *key : {"parts", "charsPerLine", "lines", "payloadBytes", "bitmapHeight", "largestPayload"})
            EXPECT_EQ(JsonNumber(info, key), JsonNumber(encoded, key)) << key << c.options << "\n"
                                                                       << info << "\n"
                                                                       << encoded;
        // The two commands are compared on pages for PDF and PostScript output alone. The
        // comparison by length further down sets info against info and includes pages for PNG as
        // well.
        if (c.output != "doc.png") {
            EXPECT_EQ(JsonNumber(info, "pages"), JsonNumber(encoded, "pages")) << c.options;
        }
        /* the stored document's length, given as a length, is planned the same way */
        const long parts = JsonNumber(encoded, "parts", 1);
        // With one part the payload is the whole stored document, so its size serves as the
        // length. With several, the length is taken from documentBytes of info.
        const long length = parts > 1 ? JsonNumber(info, "documentBytes") : JsonNumber(encoded, "payloadBytes");
        const std::string byLength = Json("info -l " + std::to_string(length) + " -o " + c.output + c.options);
        for (const char *key : {"parts", "pages", "charsPerLine", "lines", "payloadBytes"})
            EXPECT_EQ(JsonNumber(byLength, key), JsonNumber(info, key)) << key << c.options;
        // The number of part files differs from case to case and output names repeat, so leftovers
        // must not reach the next case. The patterns spare doc.bin, and -f keeps the exit at 0
        // when one of them matches nothing.
        ASSERT_EQ(Run("rm -f doc*.p* doc*.png"), 0);
    }
}

TEST_F(SizingCommand, PlainInfoGivesTheLargestPayloadOfTheSheet) {
    for (const std::string sheet : {"", " --paper letter", " --left 200 --top 300 -p 300"}) {
        const long largest = JsonNumber(Json("info" + sheet), "largestPayload");
        ASSERT_GT(largest, 1000) << sheet;
        EXPECT_EQ(JsonNumber(Json("info -l " + std::to_string(largest) + sheet), "parts", 1), 1) << sheet;
        // Together with the line above this pins the limit exactly: the stated length still takes
        // one part, and a single byte more takes two.
        EXPECT_EQ(JsonNumber(Json("info -l " + std::to_string(largest + 1) + sheet), "parts", 1), 2) << sheet;
    }
}

TEST_F(SizingCommand, MessagesNameTheLimitOrTheChoices) {
    Write("big.bin", dw::test::RandomBytes(327700, 7));
    // This is 30 bytes under 327680, so the file passes the size check that stops big.bin, and the
    // trailer has to carry it over the limit.
    Write("full.bin", dw::test::RandomBytes(327650, 8)); /* with its trailer over the payload limit */
    Write("doc.bin", dw::test::RandomBytes(2000, 9));
    // The sizes in the last two messages follow from the margins, given in hundredths of an inch.
    // On A4, --left 400 leaves 8.26 - 2 x 4.00 = 0.26 in of width, and --top 560 leaves 11.69 - 2
    // x 5.60 = 0.49 in of height.
    const struct {
        std::string args;
        int code;
        std::string says;
    } cases[] = {
        {"encode big.bin -o x.png", 4, "larger than 327,680 bytes"},
        {"info big.bin", 4, "larger than 327,680 bytes"},
        {"encode full.bin -o x.png", 4, "over the 327680-byte limit of a payload"},
        {"encode doc.bin -o x.png --name ''", 2, "must not be empty"},
        {"encode doc.bin -o x.png --compact", 5, "1200 with 300, 400 or 600"},
        {"encode doc.bin -o x.png -s 250", 5, "takes scans of 200, 300, 400 or 600 dpi"},
        {"encode doc.bin -o x.jpg", 3, "(use .png"},
        {"encode doc.bin -o x.png --left 400", 5, "narrow enough for the printable area of the sheet, 0.26 x"},
        {"info --top 560", 5, "low enough for the printable area of the sheet, 7.26 x 0.49 in"},
    };
    for (const auto &c : cases) {
        // Run appends to stderr. Without this, a message from an earlier case could satisfy or
        // break the searches below.
        ASSERT_EQ(Run("rm -f stderr"), 0);
        EXPECT_EQ(Run(Tool() + " " + c.args), c.code) << c.args;
        EXPECT_NE(Text("stderr").find(c.says), std::string::npos) << c.args << ": " << Text("stderr");
        EXPECT_EQ(Text("stderr").find("does not fit a symbol of this size"), std::string::npos) << c.args;
    }
    EXPECT_FALSE(Exists("x.png"));
    /* every format the message offers is one encode writes */
    ASSERT_EQ(Run("rm -f stderr"), 0);
    Run(Tool() + " encode doc.bin -o x.xyz");
    const std::string message = Text("stderr");
    // If "(use " is absent, from is npos and the second search starts there and gives npos too, so
    // the one assertion on to covers both.
    const size_t from = message.find("(use "), to = message.find(')', from);
    ASSERT_NE(to, std::string::npos) << message;
    size_t offered = 0;
    for (size_t dot = message.find('.', from); dot != std::string::npos && dot < to;
         dot = message.find('.', dot + 1)) {
        // An extension runs from its dot to the next comma or closing bracket: ".png, .pdf)"
        // yields ".png" and then ".pdf".
        const std::string ext = message.substr(dot, message.find_first_of(",)", dot) - dot);
        EXPECT_EQ(Run(Tool() + " encode doc.bin -o offered" + ext), 0) << ext;
        EXPECT_TRUE(Exists("offered" + ext)) << ext;
        ++offered;
    }
    // Without a lower bound, a message that offered nothing would pass the loop unnoticed.
    EXPECT_GE(offered, 5u) << message;
    /* and every pair the compact table offers makes a symbol: the first and the last */
    EXPECT_EQ(Run(Tool() + " info -p 454 -s 300 --compact > /dev/null"), 0);
    EXPECT_EQ(Run(Tool() + " info -p 1200 -s 600 --compact > /dev/null"), 0);
}

} // namespace
