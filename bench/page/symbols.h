/* The symbols the page benchmark prints: ours made as `dotweave encode -p 600 -s 300` makes them
 * (default error correction, as near square as the payload allows), and QR code version 40-L
 * made by qrencode, each carrying seeded random bytes. */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/page_image.h"
#include "tests/support/test_symbol.h"

namespace page {

/* The size of the benchmark's large symbol: 84 characters (the most) by 816 lines, 10.9 inches
 * tall at 600 dpi print and 300 dpi scan, as tall as fits an A4 sheet with margins. */
inline constexpr uint16_t kLargeLines = 816;

/* The largest payload whose symbol at 600 dpi print and 300 dpi scan, with no size asked for, has
 * at most `lines` lines. */
uint32_t LargestPayloadWithin(uint16_t lines);

/* Our symbol of `length` random bytes of `seed`. */
bool MakeOurSymbol(uint32_t length, uint32_t seed, dw::test::Symbol *out);

/* Bytes a version 40-L symbol holds in byte mode. */
inline constexpr uint32_t kQrCapacity = 2953;
/* Printer dots per module: 8 symbols with their quiet zones fit an A4 sheet, 4 scan pixels a
 * module at 300 dpi. */
inline constexpr int kQrModuleDots = 8;

struct QrSymbol {
    std::vector<uint8_t> payload;
    dw::PageImage bitmap; /* 1-bit, 0 = black, no quiet zone */
};

/* A version 40-L symbol of kQrCapacity random bytes of `seed`, made by qrencode in a temporary
 * folder under TMPDIR. */
bool MakeQrSymbol(uint32_t seed, QrSymbol *out, std::string *error);

/* A 1-bit page image seen as the writer's bitmap type, sharing its pixels. */
MonoBitmap AsMonoBitmap(const dw::PageImage &page);

} // namespace page
