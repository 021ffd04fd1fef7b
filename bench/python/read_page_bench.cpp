/* The in-process reads that the Python module's decode is set against: the page of the
 * file named (an 8-bit grey page) read by ReadDotweave into its payload, and read through
 * libdotweave into its document (dw_reader_add_grey, then dw_reader_read) as a C program
 * does. Prints the median milliseconds of each, one per line: "readdotweave MS",
 * "library MS".
 *   read_page_bench PAGE RUNS */
#include "bench/page/timing.h"
#include "dotweave/document.h"
#include "dotweave/reader.h"
#include "imaging/page_image.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char **argv) {
    if (argc != 3) return std::fprintf(stderr, "usage: read_page_bench PAGE RUNS\n"), 2;
    dw::PageImage page;
    std::string error;
    if (!dw::LoadPageImage(argv[1], &page, &error) || page.bitsPerPixel != 8)
        return std::fprintf(stderr, "read_page_bench: %s: %s\n", argv[1], error.empty() ? "not grey" : error.c_str()),
               1;
    const int runs = std::max(1, std::atoi(argv[2]));
    std::vector<uint8_t> payload(DW_MAX_PAYLOAD);
    int32_t read = 0;
    const double symbol = page::MedianSeconds(runs, [&] {
        ReadParams request{};
        request.image = page.pixels.data();
        request.bytesPerLine = uint16_t(page.bytesPerLine);
        request.width = uint16_t(page.width);
        request.height = uint16_t(page.height);
        request.bitsPerPixel = 8;
        request.output = payload.data();
        request.outputCapacity = uint32_t(payload.size());
        read = ReadDotweave(&request);
    });
    int32_t document = 0;
    const double library = page::MedianSeconds(runs, [&] {
        dw_reader *reader = dw_reader_new();
        dw_reader_add_grey(reader, page.pixels.data(), page.width, page.height, page.bytesPerLine, page.dpiX);
        document = dw_reader_read(reader);
        dw_reader_free(reader);
    });
    if (read != DW_OK || document != DW_OK)
        return std::fprintf(stderr, "read_page_bench: the page did not read (%d, %d)\n", read, document), 1;
    std::printf("readdotweave %.2f\nlibrary %.2f\n", symbol * 1e3, library * 1e3);
    return 0;
}
