/* Part symbols laid out on sheets: every one inside the printable area with its caption,
 * no two slots closer than the quiet zone, in reading order, on as few sheets as the rows
 * allow; and the caption under each. */
#include "sheets/part_caption.h"
#include "sheets/sheet_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using dw::sheets::kBitmapWhiteMargin;
using dw::sheets::LayOutSymbols;
using dw::sheets::Placement;
using dw::sheets::SheetGeometry;
using dw::sheets::SymbolBox;

/* A slot's frame and caption in sheet dots. */
struct Slot {
    int32_t x0, y0, x1, y1;
};

Slot SlotOf(const Placement &p, const SymbolBox &s, const SheetGeometry &g) {
    const int32_t m = kBitmapWhiteMargin;
    return {p.x + m, p.y + m, p.x + s.width - m, p.captionY + g.caption};
}

TEST(SheetLayout, SlotsStayInsideTheAreaAndApart) {
    const SheetGeometry sheet{300, 300, 4362, 6414, 108, 108, 75};
    struct Case {
        SymbolBox box;
        int count;
        int perRow, rowsPerSheet; /* worked out from the sizes by hand */
    } cases[] = {
        {{800, 6176}, 12, 5, 1}, /* narrow and full height: five across */
        {{4064, 1400}, 9, 1, 3}, /* wide and low: three down, a fourth would need 6,544 */
        {{2000, 2900}, 7, 2, 2}, /* two by two */
        {{2000, 3000}, 5, 2, 1}, /* two rows would need 6,418 dots of 6,414 */
        {{4064, 6200}, 3, 1, 1}, /* one a sheet */
    };
    for (const Case &c : cases) {
        const std::vector<SymbolBox> boxes(size_t(c.count), c.box);
        const std::vector<Placement> placed = LayOutSymbols(boxes, sheet);
        ASSERT_EQ(placed.size(), boxes.size()) << c.box.width << "x" << c.box.height;
        const int perSheet = c.perRow * c.rowsPerSheet;
        EXPECT_EQ(int(placed.back().page) + 1, (c.count + perSheet - 1) / perSheet) << c.box.width;
        for (size_t i = 0; i < placed.size(); ++i) {
            const Slot a = SlotOf(placed[i], c.box, sheet);
            EXPECT_EQ(int(placed[i].page), int(i) / perSheet) << i;
            EXPECT_GE(a.x0, sheet.left + kBitmapWhiteMargin);
            EXPECT_GE(a.y0, sheet.top + kBitmapWhiteMargin);
            EXPECT_LE(a.x1, sheet.left + kBitmapWhiteMargin + sheet.width);
            EXPECT_LE(a.y1, sheet.top + kBitmapWhiteMargin + sheet.height);
            /* the caption starts a quiet zone below the frame */
            EXPECT_EQ(placed[i].captionY - (placed[i].y + c.box.height - kBitmapWhiteMargin), sheet.quietY);
            for (size_t j = 0; j < i; ++j) {
                if (placed[j].page != placed[i].page) continue;
                const Slot b = SlotOf(placed[j], c.box, sheet);
                const bool apartX = a.x0 - b.x1 >= sheet.quietX || b.x0 - a.x1 >= sheet.quietX;
                const bool apartY = a.y0 - b.y1 >= sheet.quietY || b.y0 - a.y1 >= sheet.quietY;
                EXPECT_TRUE(apartX || apartY) << i << " and " << j;
            }
        }
    }
}

TEST(SheetLayout, TheFirstBitmapLiesWhereASingleSymbolWould) {
    const SheetGeometry sheet{300, 600, 4000, 5000, 108, 108, 75};
    const auto placed = LayOutSymbols({{1000, 1000}, {1000, 1000}}, sheet);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].x, 300);
    EXPECT_EQ(placed[0].y, 600);
    EXPECT_EQ(placed[1].x, 300 + 1000 - 2 * kBitmapWhiteMargin + 108) << "beside it, a quiet zone apart";
    EXPECT_EQ(placed[1].y, 600);
}

TEST(SheetLayout, ASymbolLargerThanTheAreaIsRefused) {
    const SheetGeometry sheet{300, 300, 4000, 5000, 108, 108, 75};
    EXPECT_TRUE(LayOutSymbols({{1000, 1000}, {4000 + 2 * kBitmapWhiteMargin + 1, 100}}, sheet).empty());
    /* the symbol fits, its caption below it does not */
    EXPECT_TRUE(LayOutSymbols({{1000, 5000 + 2 * kBitmapWhiteMargin - 108}}, sheet).empty());
    EXPECT_EQ(LayOutSymbols({{1000, 5000 + 2 * kBitmapWhiteMargin - 108 - 75}}, sheet).size(), 1u);
}

TEST(PartCaption, NamesTheDocumentThePartAndTheDay) {
    const std::time_t day = 1766102400; /* 2025-12-19 00:00 UTC */
    const struct {
        std::string name, expected;
    } cases[] = {
        {"letter.txt", "letter.txt - part 2 of 7 - 2025-12-19"},
        {"M\xC3\xA4rz.pdf", "M\xC3\xA4rz.pdf - part 2 of 7 - 2025-12-19"}, /* UTF-8 kept */
        {"bad\xFF\xC3.bin", "bad??.bin - part 2 of 7 - 2025-12-19"},       /* broken bytes shown as ? */
        {"\xED\xA0\x80x", "???x - part 2 of 7 - 2025-12-19"},              /* a surrogate is not UTF-8 */
    };
    for (const auto &c : cases) EXPECT_EQ(dw::sheets::CaptionText(c.name, 2, 7, day), c.expected) << c.name;
}

TEST(PartCaption, TheQuietZoneIsThreeLocatorCellsAtTheScanResolution) {
    const struct {
        uint32_t print, scan;
        int32_t dots;
    } cases[] = {{600, 300, 108}, {300, 300, 54}, {600, 200, 162}, {1200, 400, 162}, {600, 0, 108}, {600, 204, 159}};
    for (const auto &c : cases) EXPECT_EQ(dw::sheets::QuietDots(c.print, c.scan), c.dots) << c.print << "/" << c.scan;
}

} // namespace
