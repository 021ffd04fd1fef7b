/*
 * Runs each decoder on a page and compares the bytes it returns with the payloads that were
 * printed, so that a refused read and a read with other bytes can be told apart. The threshold
 * passes share one loop and differ only in whether the memory they write to is new.
 */
#include "bench/page/readers.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <memory>

#include "dotweave/reader.h"
#include "support/page_request.h"

namespace page {

namespace {

/* Keeps the compiler from dropping stores nobody reads. */
void KeepStores(const void *p) { asm volatile("" : : "r"(p) : "memory"); }

/* Plain pointers and sizes: byte stores may alias any object, so through the page's fields the
 * compiler would reload them on every pixel and not vectorise the loop. */
void Threshold(const uint8_t *__restrict from, size_t stride, size_t width, size_t height, uint8_t *__restrict to) {
    // Rows are `stride` bytes apart in the page but packed in the output, so padding is not
    // copied. A pixel of 127 becomes 0, one of 128 becomes 255.
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x) to[y * width + x] = from[y * stride + x] < 128 ? 0 : 255;
    // Without this the loop could be removed as dead code, since the fresh buffer is freed unread.
    KeepStores(to);
}

void Threshold(const dw::PageImage &page, uint8_t *to) {
    Threshold(page.pixels.data(), size_t(page.bytesPerLine), size_t(page.width), size_t(page.height), to);
}

} // namespace

ReadOutcome ReadOurs(const dw::PageImage &page, const std::vector<uint8_t> &expected) {
    // A payload shorter than DW_MIN_OUTPUT still gets a buffer of that size.
    std::vector<uint8_t> output(std::max<size_t>(expected.size(), DW_MIN_OUTPUT));
    ReadParams r = dw::RequestForPage(page, output.data(), uint32_t(output.size()));
    ReadOutcome o;
    o.result = ReadDotweave(&r);
    // Any other result leaves both flags false: a failed read is neither exact nor wrong.
    if (o.result == DW_OK) {
        o.exact = r.outputLength == expected.size() && std::equal(expected.begin(), expected.end(), output.begin());
        o.wrong = !o.exact;
    }
    return o;
}

ReadOutcome ReadQr(const dw::PageImage &page, const std::vector<std::vector<uint8_t>> &expected) {
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::ImageView image(page.pixels.data(), page.width, page.height, ZXing::ImageFormat::Lum,
                                 page.bytesPerLine);
    std::vector<bool> found(expected.size(), false);
    ReadOutcome o;
    for (const ZXing::Result &r : ZXing::ReadBarcodes(image, hints)) {
        if (!r.isValid()) continue;
        const ZXing::ByteArray &bytes = r.bytes();
        // Results are matched by content, as they need not come in the order the symbols were
        // placed.
        const auto match = std::find_if(expected.begin(), expected.end(), [&](const std::vector<uint8_t> &e) {
            return e.size() == bytes.size() && std::equal(e.begin(), e.end(), bytes.begin());
        });
        if (match == expected.end())
            o.wrong = true;
        else
            found[size_t(match - expected.begin())] = true;
    }
    // Counts payloads, not results, so a symbol reported twice counts once. Seven of eight found
    // with nothing foreign gives 7, with neither exact nor wrong set.
    o.result = int32_t(std::count(found.begin(), found.end(), true));
    o.exact = !o.wrong && size_t(o.result) == expected.size();
    return o;
}

void ThresholdIntoFreshBuffer(const dw::PageImage &page) {
    // new without an initialiser leaves the bytes unwritten; a vector would zero them and so touch
    // the memory before the pass does.
    const std::unique_ptr<uint8_t[]> to(new uint8_t[size_t(page.width) * size_t(page.height)]);
    Threshold(page, to.get());
}

void ThresholdInto(const dw::PageImage &page, std::vector<uint8_t> *buffer) {
    // Does nothing once the buffer has the right size; growing it writes zeros to the added bytes.
    buffer->resize(size_t(page.width) * size_t(page.height));
    Threshold(page, buffer->data());
}

} // namespace page
