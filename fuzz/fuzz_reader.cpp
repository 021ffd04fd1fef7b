/*
 * Runs ReadSymbol with AutoFrame as the locator and the caller's limit on reads.
 */
#include "fuzz/fuzz_reader.h"

#include "reader/reader_call.h"

namespace dw::fuzz {

int32_t ReadBounded(ReadParams *request, int32_t mostReads) {
    ReaderServices services;
    services.locate = AutoFrame;
    services.mostReads = mostReads;
    return ReadSymbol(request, services);
}

} // namespace dw::fuzz
