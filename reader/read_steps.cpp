/* The steps of the read strategy as data: their names, costs, purposes and where the page
 * look puts them. */
#include "reader/read_strategy.h"

#include <algorithm>

namespace dw {
namespace {

bool HasHints(const ReadParams &r) {
    /* a lone resolution, or a cell table without both, plays no part in a read */
    return r.charsPerLine != 0 || (r.printResolution != 0 && r.scanResolution != 0);
}

StepRank First(const PageLook &, const ReadParams &) { return kAfterAsAsked; }
StepRank InTurn(const PageLook &, const ReadParams &) { return kInTurn; }
/* A grey scan with cells of 6 pixels or more, at twice the resolution the symbol was made
 * for or more, costs four times the pixels in every pass and spreads its blur over twice the
 * pixels the sampler expects: halved, it is the scan the symbol was made for. A 1-bit page
 * (the writer's own bitmap, or a scan thresholded) has sharp cells and is read as it is
 * first; so is a request with hints, which describe the caller's image: halved right after. */
StepRank HalvedRank(const PageLook &look, const ReadParams &asked) {
    if (!look.LargeCells()) return kInTurn;
    return asked.bitsPerPixel == 8 && !HasHints(asked) ? kBeforeAsAsked : kAfterAsAsked;
}
/* Cells of 12 pixels or more: the page halved twice first, which costs less than a read of
 * the page halved once. */
StepRank HalvedTwiceRank(const PageLook &look, const ReadParams &asked) {
    const StepRank halved = HalvedRank(look, asked);
    return halved == kBeforeAsAsked && look.VeryLargeCells() ? kBeforeAll : halved;
}
StepRank EvenedRank(const PageLook &look, const ReadParams &) { return look.UnevenLight() ? kAfterAsAsked : kInTurn; }
StepRank NegativeRank(const PageLook &look, const ReadParams &) { return look.mostlyDark ? kAfterAsAsked : kInTurn; }

const ReadStep kSteps[] = {
    {"as asked", DW_STEP_AS_ASKED, 1, "the caller's image and hints", First, &Road::AsAsked},
    {"refused", DW_STEP_REFUSED, 0, "no area of the page has a symbol's texture: text, pictures, bare paper", First,
     &Road::Refuse},
    {"without hints", DW_AGAIN_WITHOUT_HINTS, 1,
     "given widths or resolutions describe a printer and a scanner, not always the symbol", InTurn,
     &Road::WithoutHints},
    {"turned", DW_AGAIN_TURNED, 7, "a page on the scanner another way up: the frame looks the same every way", InTurn,
     &Road::Turned},
    {"evened", DW_AGAIN_EVENED, 9,
     "grey or coloured ink, tinted paper, uneven light, thin toner: the locator's fixed grey misses the frame",
     EvenedRank, &Road::Evened},
    {"other frames", DW_AGAIN_FRAME, 4 * DW_MAX_FRAMES + DW_MAX_FRAMES *(DW_MAX_FRAMES - 1),
     "a threshold pulled off by a blot, the frame later in the list, a lost border, a symbol cut in two", InTurn,
     &Road::OtherFrames},
    {"each width", DW_AGAIN_WIDTH, 20, "widths the trial reads misjudge: cells down to 1 pixel", InTurn,
     &Road::EachWidth},
    {"negative", DW_AGAIN_NEGATIVE, 1, "light and dark swapped", NegativeRank, &Road::Negative},
    {"halved", DW_AGAIN_HALVED, 1, "cells of so many pixels that the locator sees no texture (600 dpi scans)",
     HalvedRank, &Road::Halved},
    {"halved twice", DW_STEP_HALVED_TWICE, 1, "the same for 1,200 dpi scans", HalvedTwiceRank, &Road::HalvedTwice},
};

} // namespace

const ReadStep *ReadSteps(int *count) {
    *count = int(std::size(kSteps));
    return kSteps;
}

int PlanSteps(const PageLook &look, const ReadParams &asked, const ReadStep *order[], int most) {
    const int n = std::min(most, int(std::size(kSteps)));
    for (int i = 0; i < n; ++i) order[i] = &kSteps[i];
    std::stable_sort(order, order + n, [&](const ReadStep *a, const ReadStep *b) {
        return a->rank(look, asked) < b->rank(look, asked);
    });
    return n;
}

} // namespace dw
