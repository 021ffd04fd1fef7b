/* The writer's costs: FillGrid on the largest symbol of an 8 x 10 inch area at 600 dpi
 * print / 300 dpi scan beside a plain memset of its bitmap, and the codec's throughput. */
#include "dotweave/writer.h"
#include "support/owned_bitmap.h"
#include "symbol/codec.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// The fixed seed makes the payload identical in each run, so timings do not shift with the data.
std::vector<uint8_t> RandomBytes(size_t n) {
    std::mt19937 rng(42);
    std::vector<uint8_t> v(n);
    for (auto &b : v) b = uint8_t(rng());
    return v;
}

GridParams LargestLetterSymbol(std::vector<uint8_t> *payload, uint16_t *w, uint16_t *h) {
    GridParams p{};
    p.scanResolution = 300;
    p.printResolutionX = p.printResolutionY = 600;
    p.requestedWidth = 800;
    p.requestedHeight = 1000;
    p.flags = DW_FLAG_HEIGHT_FIXED;
    p.minEccLevel = 20;
    int32_t maxLength = 0;
    // The capacity is asked for first, with no data set; the payload is then sized from the
    // answer, and GetGridParam sees the finished request.
    GetDataLength(&p, &maxLength);
    *payload = RandomBytes(size_t(maxLength + 40));
    // The returned parameters point into *payload, so the caller must keep that vector alive and
    // unresized for as long as it uses them.
    p.data = payload->data();
    p.dataLength = uint32_t(payload->size());
    GetGridParam(&p, w, h);
    return p;
}

void BM_FillGrid(benchmark::State &state) {
    std::vector<uint8_t> payload;
    uint16_t w = 0, h = 0;
    GridParams p = LargestLetterSymbol(&payload, &w, &h);
    dw::OwnedBitmap bitmap(w, h);
    for (auto _ : state) {
        if (FillGrid(&p, &bitmap.bitmap) != DW_OK) state.SkipWithError("FillGrid failed");
        // Makes the compiler treat the pixels as used, so the work that fills them cannot be
        // dropped as dead.
        benchmark::DoNotOptimize(bitmap.pixels.data());
    }
    // Counts bitmap bytes, as the memset benchmark does, so the two throughput figures can be
    // compared directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bitmap.pixels.size()));
    state.counters["payload_bytes"] = double(payload.size());
    state.counters["bitmap_px"] = double(w) * h;
}

void BM_MemsetSameBitmap(benchmark::State &state) {
    std::vector<uint8_t> payload;
    uint16_t w = 0, h = 0;
    // Called for the width and height alone, so that both benchmarks write a bitmap of the same
    // size.
    LargestLetterSymbol(&payload, &w, &h);
    dw::OwnedBitmap bitmap(w, h);
    int value = 0;
    for (auto _ : state) {
        // The fill byte changes with each iteration and wraps after 255, so no pass writes the
        // same value as the one before it.
        std::memset(bitmap.pixels.data(), value++ & 0xFF, bitmap.pixels.size());
        benchmark::DoNotOptimize(bitmap.pixels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bitmap.pixels.size()));
}

dw::EccParams BenchCodec() {
    dw::EccParams p{20, 200000, 48, 84, 0, 0, 0, 0, 0, 0};
    // Has to run before p is used: the benchmarks size their buffers from the capacity and
    // codeword fields.
    dw::EccCapacity(&p);
    return p;
}

void BM_CodecEncode(benchmark::State &state) {
    const dw::EccParams p = BenchCodec();
    const auto data = RandomBytes(p.capacity);
    std::vector<uint8_t> out(size_t(p.codewordCount) * p.codewordLength);
    for (auto _ : state) {
        dw::EccEncode(data.data(), out.data(), &p);
        benchmark::DoNotOptimize(out.data());
    }
    // Throughput is counted in data bytes, without the error correction bytes, here and in
    // decoding alike.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.capacity));
}

/* Decoding with a few errors in every codeword, the case of a real scan. */
void BM_CodecDecode(benchmark::State &state) {
    const dw::EccParams p = BenchCodec();
    const auto data = RandomBytes(p.capacity);
    std::vector<uint8_t> coded(size_t(p.codewordCount) * p.codewordLength), out(p.capacity);
    dw::EccEncode(data.data(), coded.data(), &p);
    // One byte in 61 is damaged, at positions 0, 61, 122 and so on. XOR with a nonzero value
    // always changes the byte, so each of these is a real error.
    for (size_t i = 0; i < coded.size(); i += 61) coded[i] ^= 0x5A;
    for (auto _ : state) {
        dw::EccDecode(coded.data(), nullptr, out.data(), &p);
        benchmark::DoNotOptimize(out.data());
    }
    // Checked once after the loop, on the output of the last iteration, so the comparison costs no
    // measured time.
    if (out != data) state.SkipWithError("decode did not restore the data");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.capacity));
}

} // namespace

// Seven repetitions are run, and their aggregates such as mean, median and standard deviation are
// printed instead of each one.
BENCHMARK(BM_FillGrid)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_MemsetSameBitmap)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_CodecEncode)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_CodecDecode)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
