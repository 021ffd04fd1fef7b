/* The QR code of a document's bytes (qrencode, 8-bit mode, error level M, the smallest version
 * that holds them), as one A4 PDF page with the symbol where ours is printed and as large. */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bench/smalldocs/mask_pdf.h"

namespace smalldocs {

struct QrSymbol {
    int version = 0;     /* 0: qrencode made none (an empty input, or more than version 40 holds) */
    MaskPicture modules; /* one pixel a module, no quiet zone */
};

/* The symbol of `bytes`; false only when qrencode could not be run. */
bool MakeQr(const std::vector<uint8_t> &bytes, const std::string &folder, QrSymbol *out, std::string *error);

/* The symbol drawn on an A4 page at `where`. */
bool WriteQrPage(const QrSymbol &qr, const Placement &where, const std::string &pdf);

} // namespace smalldocs
