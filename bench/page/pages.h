/* The pages of the page benchmark, built with the writer, qrencode and the print-scan channel. */
#pragma once
#include <string>
#include <vector>

#include "bench/page/symbols.h"
#include "imaging/page_image.h"
#include "tests/support/test_symbol.h"

namespace page {

struct Pages {
    dw::test::Symbol large, small; /* the largest default symbol and one of 1 KB */
    std::vector<QrSymbol> qr;
    dw::PageImage large300, large600, large300OneBit; /* the large symbol on A4, medium scans */
    dw::PageImage small300, smallCropped;             /* the small one on A4, and cut out of it */
    dw::PageImage qr300;                              /* 8 QR symbols on A4 */
};

/* Every page above. */
bool BuildPages(Pages *out, std::string *error);

/* A quick set for a smoke run: the small symbol and one QR symbol, each alone with the channel's
 * usual margins, in small300 (and smallCropped) and qr300; the other pages stay empty. */
bool BuildSmokePages(Pages *out, std::string *error);

} // namespace page
