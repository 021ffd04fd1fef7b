/* What the page benchmark times in process: ReadDotweave, ZXing-C++ on a page of QR codes, and
 * one threshold pass over the page, the least any reader of the page must do. */
#pragma once
#include <cstdint>
#include <vector>

#include "imaging/page_image.h"

namespace page {

struct ReadOutcome {
    bool exact = false; /* every payload came back byte for byte */
    bool wrong = false; /* a read claimed success with other bytes */
    int32_t result = 0; /* ReadDotweave's result; for QR the symbols read exactly */
};

/* ReadDotweave with no hints, as a user's scan is read. */
ReadOutcome ReadOurs(const dw::PageImage &page, const std::vector<uint8_t> &expected);

/* ZXing::ReadBarcodes with its default hints restricted to QR code, on an 8-bit page. Exact when
 * each expected payload is among the results. */
ReadOutcome ReadQr(const dw::PageImage &page, const std::vector<std::vector<uint8_t>> &expected);

/* Each pixel of an 8-bit page compared with a fixed threshold into a newly allocated buffer of
 * the page's size (its pages are touched for the first time by the pass). */
void ThresholdIntoFreshBuffer(const dw::PageImage &page);
/* The same into a buffer that was written before. */
void ThresholdInto(const dw::PageImage &page, std::vector<uint8_t> *buffer);

} // namespace page
