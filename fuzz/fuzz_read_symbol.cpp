/* A symbol the writer made and the channel scanned, damaged by the fuzzer or given a forged
 * header: the reader may fail, but a success must deliver exactly the bytes the symbol
 * stands for. */
#include "dotweave/reader.h"
#include "fuzz/forge_header.h"
#include "fuzz/forged_scans.h"
#include "fuzz/fuzz_reader.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/scanned_symbol.h"
#include "support/page_request.h"
#include "symbol/scramble.h"
#include "symbol/symbol_crc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

dw::fuzz::ScannedSymbol *original = nullptr;
dw::fuzz::ForgedScans *forgedScans = nullptr;

/* The header the writer put on the symbol. */
dw::SymbolHeader WrittenHeader(const dw::test::Symbol &s) {
    std::vector<uint8_t> scrambled = s.payload;
    dw::Scramble(scrambled.data(), scrambled.size());
    return {dw::SymbolCrc32(scrambled.data(), scrambled.size()), uint32_t(s.payload.size()), s.params.checkBytes,
            s.params.codewordLength, 0};
}

void Fail(const char *why) {
    std::fprintf(stderr, "fuzz_read_symbol: %s\n", why);
    std::abort();
}

/* Up to 16 damage operations on the page, 8 bytes each: u8 kind, then for kind 0 a
 * rectangle u16 x, u16 y, u8 w, u8 h set to grey u8; else u32 offset and u8 xor mask. */
void Damage(dw::fuzz::FuzzInput &in, dw::PageImage &page) {
    for (int op = 0; op < 16 && !in.Empty(); ++op) {
        const uint8_t kind = in.Take<uint8_t>();
        if (kind % 2 == 0) {
            const uint32_t x = in.Take<uint16_t>() % uint32_t(page.width),
                           y = in.Take<uint16_t>() % uint32_t(page.height);
            const uint32_t w = in.Take<uint8_t>(), h = in.Take<uint8_t>();
            const uint8_t grey = in.Take<uint8_t>();
            for (uint32_t r = y; r < y + h && r < uint32_t(page.height); ++r)
                for (uint32_t c = x; c < x + w && c < uint32_t(page.width); ++c)
                    page.pixels[size_t{r} * size_t(page.bytesPerLine) + c] = grey;
        } else {
            const uint32_t offset = in.Take<uint32_t>() % uint32_t(page.pixels.size());
            page.pixels[offset] ^= in.Take<uint8_t>();
            in.Skip(2); /* every operation is 8 bytes long */
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    original = new dw::fuzz::ScannedSymbol;
    forgedScans = new dw::fuzz::ForgedScans(256); /* about 9 MB of scans */
    if (!dw::fuzz::MakeReadSymbolTarget(original)) Fail("cannot make the symbol");
    /* Forging the header the symbol already has must change no pixel. */
    if (dw::fuzz::ForgeHeader(original->symbol, WrittenHeader(original->symbol))->pixels !=
        original->symbol.bitmap->pixels)
        Fail("forging the written header changes the symbol");
    return 0;
}

/* Layout: u8 mode (bits 2 and 3: the bound on the reads, fuzz_reader.h); with bit 0 a
 * forged header follows: u32 data length (with mode bit 1 its data CRC is made to match the
 * payload padded with zeros to that length, else a u32 CRC follows), u16 check bytes, u16
 * codeword length. Then the damage operations. */
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    dw::fuzz::FuzzInput in(data, size);
    const uint8_t mode = in.Take<uint8_t>();
    /* What a success must deliver: the payload, padded with the zeros the writer scrambles
     * behind it when a forged header claims more. */
    std::vector<uint8_t> expected = original->symbol.payload;
    dw::PageImage page;
    if (mode & 1) {
        dw::SymbolHeader header = WrittenHeader(original->symbol);
        header.dataLength = in.Take<uint32_t>() % 70000;
        if (mode & 2) {
            expected.resize(std::max<size_t>(expected.size(), header.dataLength), 0);
            std::vector<uint8_t> scrambled(expected.begin(), expected.begin() + header.dataLength);
            dw::Scramble(scrambled.data(), scrambled.size());
            header.dataCrc = dw::SymbolCrc32(scrambled.data(), scrambled.size());
        } else {
            header.dataCrc = in.Take<uint32_t>();
        }
        header.checkBytes = in.Take<uint16_t>();
        header.codewordLength = in.Take<uint16_t>();
        const dw::PageImage *scan = forgedScans->Scan(original->symbol, header);
        if (!scan) Fail("cannot scan the forged symbol");
        page = *scan;
    } else {
        page = original->scan;
    }
    Damage(in, page);

    std::vector<uint8_t> output(DW_MIN_OUTPUT);
    ReadParams request = dw::RequestForPage(page, output.data(), uint32_t(output.size()));
    /* as a scan file that states its resolution is read; the width is left to be found */
    request.printResolution = 600;
    request.scanResolution = 300;
    const int32_t result = dw::fuzz::ReadBounded(&request, dw::fuzz::MostReads(mode >> 2));
    if (result != DW_OK) return 0;
    if (request.outputLength > expected.size()) Fail("success with more bytes than the symbol holds");
    if ((mode & 1) == 0 && request.outputLength != expected.size()) Fail("success with another length");
    if (std::memcmp(output.data(), expected.data(), request.outputLength) != 0) Fail("success with other bytes");
    return 0;
}
