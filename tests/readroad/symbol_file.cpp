/*
 * Builds payloads for tests and turns them into symbol images on disk. A payload comes either from
 * the packer or from a body with a hand-made trailer, whose flags and name the test chooses
 * itself. Both image writers go through one render step, which asks the writer for the bitmap's
 * size, allocates it and has it filled. One then copies the dark cells onto a blank page, the
 * other sends the bitmap through the print-scan channel. Failure comes back as an empty payload or
 * as false.
 */
#include "tests/readroad/symbol_file.h"

#include "channel/channel.h"
#include "document/pack.h"
#include "document/trailer.h"
#include "dotweave/writer.h"
#include "imaging/page_image.h"
#include "support/owned_bitmap.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace dw::test {

std::vector<uint8_t> PackedPayload(const std::vector<uint8_t> &document, const std::string &name,
                                   const char *password, bool compress) {
    PackOptions options;
    options.compress = compress;
    options.password = password;
    options.fileName = name;
    PackedDocument packed;
    if (PackDocument(document, options, &packed) != DW_OK) return {};
    return packed.payload;
}

std::vector<uint8_t> PayloadWithTrailer(const std::vector<uint8_t> &body, int16_t encrypted, int16_t compressed,
                                        const std::string &name) {
    std::vector<uint8_t> payload = body;
    // Starts as zeros, so bytes 0 to 11 and the unused end of the name field stay zero.
    uint8_t trailer[kTrailerBytes] = {};
    // Both flags go low byte first: 0x0102 puts 02 at offset 12 and 01 at 13. A negative flag is
    // shifted as uint16_t, so -1 gives FF FF.
    trailer[12] = uint8_t(encrypted), trailer[13] = uint8_t(uint16_t(encrypted) >> 8);
    trailer[14] = uint8_t(compressed), trailer[15] = uint8_t(uint16_t(compressed) >> 8);
    // A longer name is cut to the field, which then holds no terminating zero.
    std::memcpy(trailer + 16, name.data(), std::min(name.size(), kFileNameField));
    payload.insert(payload.end(), trailer, trailer + kTrailerBytes);
    return payload;
}

namespace {

bool RenderSymbol(const std::vector<uint8_t> &payload, std::unique_ptr<OwnedBitmap> *out) {
    GridParams params{};
    params.scanResolution = 300;
    params.printResolutionX = params.printResolutionY = 600;
    params.data = payload.data();
    params.dataLength = uint32_t(payload.size());
    // Longer payloads ask for wider lines: 1999 bytes give 24 characters, 2000 give 48 and 20000
    // give 84.
    params.requestedCharsPerLine = payload.size() < 2000 ? 24 : payload.size() < 20000 ? 48 : 84;
    uint16_t w = 0, h = 0;
    // Has to run before FillGrid: the bitmap is allocated with the size it returns, and the same
    // params go on to the fill. They point into the payload, which must stay alive and unchanged
    // until then.
    if (GetGridParam(&params, &w, &h) != DW_OK) return false;
    *out = std::make_unique<OwnedBitmap>(w, h);
    return FillGrid(&params, &(*out)->bitmap) == DW_OK;
}

} // namespace

bool WriteSymbolFile(const std::string &path, const std::vector<uint8_t> &payload) {
    std::unique_ptr<OwnedBitmap> symbol;
    if (!RenderSymbol(payload, &symbol)) return false;
    const OwnedBitmap &bitmap = *symbol;
    const int w = bitmap.bitmap.width, h = bitmap.bitmap.height;
    constexpr int kMargin = 64;
    PageImage page = BlankPage(w + 2 * kMargin, h + 2 * kMargin, 1);
    page.dpiX = page.dpiY = 600;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!bitmap.White(x, y)) {
                // A cleared bit is black, most significant bit first. For x = 3, px is 67, which
                // is byte 8 of the row and mask 0x80 >> 3 = 0x10.
                const int px = x + kMargin;
                page.pixels[size_t(y + kMargin) * size_t(page.bytesPerLine) + size_t(px / 8)] &= uint8_t(
                    ~(0x80 >> (px % 8)));
            }
    std::string error;
    const bool saved = SavePageImage(path, page, &error);
    if (!saved) std::fprintf(stderr, "%s\n", error.c_str());
    return saved;
}

bool WriteScannedSymbolFile(const std::string &path, const std::vector<uint8_t> &payload) {
    std::unique_ptr<OwnedBitmap> symbol;
    if (!RenderSymbol(payload, &symbol)) return false;
    channel::ChannelOptions options;
    channel::ChannelResult scan;
    std::string error;
    return channel::PrintAndScan(symbol->bitmap, options, &scan, &error) && SavePageImage(path, scan.page, &error);
}

// Whole sentences are added until the size is reached, then the last is cut: 100 bytes take three
// of 41 characters, less the final 23. Size 0 gives an empty vector.
std::vector<uint8_t> LetterText(size_t size) {
    std::string text;
    while (text.size() < size) text += "A line of a letter that compresses well. ";
    text.resize(size);
    return {text.begin(), text.end()};
}

} // namespace dw::test
