/*
 * Checks the texts shown to the user while a symbol is read and when the read ends. Tables of
 * numbers and expected lines are run through three functions: EventLine words a progress event,
 * ResultStatusText words a result code, and ResultLine builds the closing line from a result and
 * the last step shown. The texts are compared in full, so a change of wording, spacing or
 * punctuation has to be made here too.
 */
#include "readroad/status_text.h"

#include <gtest/gtest.h>

namespace dw {
namespace {

TEST(StatusText, EventLines) {
    // Four points as x, y pairs. Event 106 receives the address of this array as its detail, so
    // the array has to be alive while the line is made.
    const int32_t corners[8] = {10, 20, 300, 22, 8, 398, 298, 400};
    struct Case {
        int32_t event, value;
        // Its meaning depends on the event: the line number for 101, the characters per line for
        // 115, the address of the corners for 106. For 116 with value 6 it selects the turn or
        // mirror.
        intptr_t detail;
        const char *line;
    } cases[] = {
        {101, -3, 17, "Read line #17 - errors"},
        {101, 0, 17, ""},
        {101, 1, 17, ""},
        {111, 40, 0, "Decrypting 40 %"},
        {110, 7, 0, "Decompressing 7 %"},
        {106, 128, intptr_t(corners), "Threshold 128 Corners : (10,20),(300,22),(8,398),(298,400)"},
        {113, 40, 96, ""},
        {114, 1, 0, "Calculating characters per line..."},
        {115, 1, 48, "Characters per Line:  48"},
        {102, 16, 0, "Block header failure"},
        {103, 1, 0, "Correction..."},
        {104, -8, 0, "End of correction"},
        {105, 1, 0, ""},
        {116, 5, 1, "Reading again as a negative"},
        {116, 6, 1, "Reading again turned 90 degrees clockwise"},
        {116, 6, 4, "Reading again mirrored"},
        {116, 6, 7, "Reading again turned 270 degrees clockwise after a mirror"},
        {116, 7, 1, "Reading again with the light evened out"},
    };
    for (const Case &c : cases) EXPECT_EQ(EventLine(c.event, c.value, c.detail), c.line) << c.event << "/" << c.value;
}

TEST(StatusText, ResultTexts) {
    EXPECT_EQ(ResultStatusText(1), "Result : OK ");
    // Two codes that share one text; comparing them with each other keeps the wording out of this
    // check.
    EXPECT_EQ(ResultStatusText(-3), ResultStatusText(-4));
    EXPECT_EQ(ResultStatusText(-8), "After error correction, control sum to data is incorrect");
    EXPECT_EQ(ResultStatusText(-10), "Password to decode data is wrong");
    /* a result without a line of the program's own is told as the command tells it */
    EXPECT_EQ(ResultStatusText(105), "no symbol found on the page; scan the whole symbol with its frame and some "
                                     "white around it, at 300 dpi or more");
    EXPECT_EQ(ResultStatusText(2), "the document could not be decompressed (the symbol holds damaged data)");
    // Codes without a text of their own fall back to a general one, so the user is not left with
    // an empty line.
    for (int32_t code : {0, -2}) EXPECT_EQ(ResultStatusText(code), "unexpected failure") << code;
    EXPECT_EQ(ResultStatusText(106), "No symbol on the page (it holds text or pictures)");
}

// Results such as 1, -11, -1 and -7 have a line of their own, which replaces the last step. The
// others are added straight after the step's text with no space between, so 0 gives "Reading file
// : a.bmp...unexpected failure".
TEST(StatusText, ResultLineAppendsTheTableTextToTheLastStep) {
    struct Case {
        int32_t result;
        const char *line;
    } cases[] = {
        {1, "Result : OK "},
        {-11, "Wrong image type"},
        {-1, "Not enough memory to complete the process"},
        {-7, "Reading aborted by callback function"},
        {2, "Reading file : a.bmp...the document could not be decompressed (the symbol holds damaged data)"},
        {105, "Reading file : a.bmp...no symbol found on the page; scan the whole symbol with its frame and some "
              "white around it, at 300 dpi or more"},
        {-150, "Reading file : a.bmp...the characters per line could not be established; give the characters per "
               "line with -c, or the print and scan resolutions with -p and -s"},
        {0, "Reading file : a.bmp...unexpected failure"},
        {-2, "Reading file : a.bmp...unexpected failure"},
    };
    for (const Case &c : cases) EXPECT_EQ(ResultLine(c.result, "Reading file : a.bmp..."), c.line) << c.result;
}

} // namespace
} // namespace dw
