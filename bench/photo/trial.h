/* One trial of the photo benchmark: our symbol and a QR code of the same printed size, each
 * photographed with the same settings and seed; ours read by `dotweave decode`, the QR code
 * by ZXing-C++ and zbar, each from the JPEG file. */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/paper/outcome.h"
#include "bench/photo/rows.h"
#include "support/owned_bitmap.h"
#include "tests/support/test_symbol.h"

namespace photo {

/* The symbols of one seed: ours of the benchmark's payload, and QR 40-M stretched to ours' width. */
struct SeedSymbols {
    dw::test::Symbol ours;
    std::unique_ptr<dw::OwnedBitmap> qr;
    std::vector<uint8_t> qrPayload;
};

bool MakeSeedSymbols(uint32_t length, uint32_t seed, SeedSymbols *out, std::string *error);

struct TrialResult {
    paper::ReadResult ours, zxing, zbar;
    int32_t width = 0, height = 0; /* of our photo */
};

bool RunTrial(const Row &row, uint32_t seed, const SeedSymbols &symbols, TrialResult *out, std::string *error);

} // namespace photo
