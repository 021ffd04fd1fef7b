/* libdotweave figures: writing a document onto sheets, drawing a sheet's bitmap, writing
 * the PDF, and reading the document back from the sheets' bitmaps, for documents of one
 * symbol and of several sheets. Every figure is the median of several runs. */
#include "dotweave/document.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Runs the work the given number of times and returns the middle time; of 3 sorted runs that is
// index 1. The work is repeated as it stands, so it has to release or replace what its last run
// left, and runs must be at least 1.
double MedianMs(int runs, const std::function<void()> &work) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void Measure(uint32_t length, const std::string &folder) {
    // Seeding with the length gives the same bytes for the same length every time, so figures from
    // different runs of the program describe the same document.
    std::mt19937 random(length);
    std::vector<uint8_t> document(length);
    for (uint8_t &b : document) b = uint8_t(random());
    int32_t result = 0;
    dw_sheets *sheets = nullptr;
    const double write = MedianMs(3, [&] {
        // Each run frees the sheets of the one before, which counts in its time; the last set
        // stays for the steps below.
        dw_sheets_free(sheets);
        sheets = dw_write_document(document.data(), length, "doc.bin", nullptr, nullptr, nullptr, &result);
    });
    // Nothing else is held yet, so a failed write can return without freeing.
    if (sheets == nullptr) {
        std::printf("%u bytes: %s\n", length, dw_result_text(result));
        return;
    }
    std::vector<MonoBitmap *> bitmaps(dw_sheets_count(sheets), nullptr);
    const double bitmap = MedianMs(3, [&] {
        dw_bitmap_free(bitmaps[0]);
        dw_sheets_bitmap(sheets, 0, &bitmaps[0]);
    });
    // Only the first sheet's bitmap is timed; the others are drawn once, outside the clock,
    // because reading back needs every sheet.
    for (uint32_t k = 1; k < bitmaps.size(); ++k) dw_sheets_bitmap(sheets, k, &bitmaps[k]);
    const std::string pdf = folder + "/sheets.pdf";
    const double writePdf = MedianMs(3, [&] { dw_sheets_write(sheets, pdf.c_str(), DW_FORMAT_PDF); });
    int32_t read = 0;
    const double readBack = MedianMs(3, [&] {
        // A fresh reader for each run means no symbols are left from an earlier one; making and
        // freeing it is part of the time.
        dw_reader *reader = dw_reader_new();
        for (const MonoBitmap *b : bitmaps)
            dw_reader_add_mono(reader, b->bits, b->width, b->height, b->bytesPerLine, 600);
        read = dw_reader_read(reader);
        dw_reader_free(reader);
    });
    std::printf("%7u bytes  %u symbols on %zu sheets  write %7.1f ms  sheet bitmap %6.1f ms  pdf %6.1f ms  "
                "read %7.1f ms (%s)\n",
                length, dw_sheets_symbols(sheets), bitmaps.size(), write, bitmap, writePdf, readBack,
                read == DW_OK ? "read back" : dw_result_text(read));
    // The bitmaps and sheets outlive the timed work because reading back uses them, so they are
    // freed only here.
    for (MonoBitmap *b : bitmaps) dw_bitmap_free(b);
    dw_sheets_free(sheets);
}

} // namespace

int main() {
    const std::string folder = dw::test::MakeTempDir("dotweave-bench-library");
    std::printf("libdotweave %s, A4 at 600 dpi, random (incompressible) documents, medians of 3\n", dw_version());
    for (uint32_t length : {2000u, 50000u, 200000u, 300000u}) Measure(length, folder);
    // All four lengths share this folder, so it goes after the last.
    std::filesystem::remove_all(folder);
    return 0;
}
