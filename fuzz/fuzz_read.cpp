/* The reader as ReadDotweave runs it, on any small page with any request and a bound on the
 * reads: it must give one of its documented results and never deliver more than the output
 * buffer holds. */
#include "dotweave/reader.h"
#include "fuzz/fuzz_reader.h"
#include "fuzz/page_input.h"
#include "support/page_request.h"

#include <cstdlib>

namespace {

/* Resolutions a request may name, the unsupported ones among them. */
constexpr uint16_t kResolutions[8] = {0, 200, 204, 300, 400, 600, 1200, 333};

bool Documented(int32_t r) {
    return r == DW_OK || r == DW_ERR_MEMORY || r == DW_ERR_HEADER_CRC || r == DW_ERR_BAD_REQUEST ||
           r == DW_ERR_CANCELLED || r == DW_ERR_DATA_CRC || r == DW_ERR_IMAGE || r == DW_ERR_STEEP_VIEW ||
           r == DW_ERR_BLURRED || r == DW_NO_FRAME || r == DW_NO_SYMBOL || r == DW_ERR_NO_CHARS_PER_LINE ||
           r == DW_ERR_FRAMER_MEMORY;
}

} // namespace

/* Layout: u8 characters per line (any value), u8 print and u8 scan resolution (index into
 * kResolutions), u8 cell table (bit 0) and bound on the reads (the rest, fuzz_reader.h), then
 * the page (page_input.h), at most 256 pixels a side. */
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    dw::fuzz::FuzzInput in(data, size);
    const uint8_t chars = in.Take<uint8_t>();
    const uint16_t print = kResolutions[in.Take<uint8_t>() % 8];
    const uint16_t scan = kResolutions[in.Take<uint8_t>() % 8];
    const uint8_t tableAndReads = in.Take<uint8_t>();
    const int16_t table = tableAndReads & 1;
    const int32_t mostReads = dw::fuzz::MostReads(tableAndReads >> 1);
    const dw::fuzz::PageInput page = dw::fuzz::TakePage(in, dw::fuzz::kMostFuzzSide);
    std::vector<uint8_t> output(DW_MIN_OUTPUT);
    ReadParams request = dw::RequestForPage(page, output.data(), uint32_t(output.size()));
    request.charsPerLine = chars;
    request.printResolution = print;
    request.scanResolution = scan;
    request.cellTable = table;
    const int32_t result = dw::fuzz::ReadBounded(&request, mostReads);
    if (!Documented(result)) std::abort();
    if ((result == DW_OK || result == DW_ERR_DATA_CRC) && request.outputLength > output.size()) std::abort();
    if (request.image != page.pixels.data()) std::abort();
    return 0;
}
