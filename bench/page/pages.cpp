/*
 * Makes the symbols first, lays them out on white areas in printer dots, then passes each area
 * through the print-scan channel to fill a Pages. Both builders begin with MakeSymbols and later
 * take the bitmaps to place out of the same Pages, so nothing can be laid out before that call
 * succeeds. Seeds are fixed constants, so each build asks for the same payloads and scans. Any
 * step that fails ends the build with false and leaves the Pages partly filled.
 */
#include "bench/page/pages.h"

#include "bench/page/sheet.h"

namespace page {

namespace {

constexpr uint32_t kSeed = 1;
constexpr uint32_t kSmallPayload = 1024;
constexpr int kQrColumns = 2, kQrRows = 4;
/* Quiet zone kept around a cut-out symbol: a quarter inch at 300 dpi. */
constexpr int kCropPaddingPx = 75;

bool ScanA4(const dw::OwnedBitmap &area, uint32_t dpi, dw::PageImage *out, std::string *error,
            dw::channel::ChannelResult *keep = nullptr) {
    dw::channel::ChannelResult scan;
    if (!ScanArea(area, kMarginDots, dpi, kSeed, &scan, error)) return false;
    *out = scan.page;
    // The page was copied to `out` above; moving the scan first would leave nothing to copy.
    if (keep) *keep = std::move(scan);
    return true;
}

bool MakeSymbols(Pages *out, int qrCount, std::string *error) {
    // Seeds stay apart so that no two symbols carry the same payload: 1 for the large one, 2 for
    // the small one and 101 upwards for the QR symbols.
    if (!MakeOurSymbol(LargestPayloadWithin(kLargeLines), kSeed, &out->large) ||
        !MakeOurSymbol(kSmallPayload, kSeed + 1, &out->small)) {
        *error = "the writer refused a symbol";
        return false;
    }
    out->qr.resize(size_t(qrCount));
    for (int i = 0; i < qrCount; ++i)
        if (!MakeQrSymbol(kSeed + 100 + uint32_t(i), &out->qr[size_t(i)], error)) return false;
    return true;
}

} // namespace

bool BuildPages(Pages *out, std::string *error) {
    if (!MakeSymbols(out, kQrColumns * kQrRows, error)) return false;

    const MonoBitmap &large = out->large.bitmap->bitmap;
    auto area = BlankA4Area();
    int x = 0, y = 0;
    Centre(*area, large.width, large.height, &x, &y);
    Place(large, x, y, area.get());
    if (!ScanA4(*area, 300, &out->large300, error) || !ScanA4(*area, 600, &out->large600, error)) return false;
    out->large300OneBit = OneBit(out->large300);

    const MonoBitmap &small = out->small.bitmap->bitmap;
    area = BlankA4Area();
    Centre(*area, small.width, small.height, &x, &y);
    Place(small, x, y, area.get());
    dw::channel::ChannelResult scan;
    if (!ScanA4(*area, 300, &out->small300, error, &scan)) return false;
    // Needs the x and y the symbol was placed at and the corners of this very scan, so it must run
    // before `area` is replaced below.
    out->smallCropped = Crop(scan, *area, x, y, small.width, small.height, kCropPaddingPx);

    area = BlankA4Area();
    // The area is 4560 x 6616 dots, so a cell is 2280 x 1654; a QR symbol of 1416 dots a side
    // leaves 432 dots left and right and 119 above and below.
    const int cellW = area->bitmap.width / kQrColumns, cellH = area->bitmap.height / kQrRows;
    for (int i = 0; i < kQrColumns * kQrRows; ++i) {
        const MonoBitmap qr = AsMonoBitmap(out->qr[size_t(i)].bitmap);
        // Cells fill row by row: symbol 5 lands in column 1, row 2.
        Place(qr, (i % kQrColumns) * cellW + (cellW - qr.width) / 2,
              (i / kQrColumns) * cellH + (cellH - qr.height) / 2, area.get());
    }
    return ScanA4(*area, 300, &out->qr300, error);
}

bool BuildSmokePages(Pages *out, std::string *error) {
    if (!MakeSymbols(out, 1, error)) return false;
    constexpr int kChannelMargin = 450; /* the channel's usual three quarters of an inch */
    const MonoBitmap &small = out->small.bitmap->bitmap;
    auto area = BlankArea(small.width, small.height);
    Place(small, 0, 0, area.get());
    dw::channel::ChannelResult scan;
    if (!ScanArea(*area, kChannelMargin, 300, kSeed, &scan, error)) return false;
    out->small300 = out->smallCropped = scan.page;

    const MonoBitmap qr = AsMonoBitmap(out->qr[0].bitmap);
    area = BlankArea(qr.width, qr.height);
    Place(qr, 0, 0, area.get());
    if (!ScanArea(*area, kChannelMargin, 300, kSeed, &scan, error)) return false;
    out->qr300 = scan.page;
    return true;
}

} // namespace page
