/* Payload figures: compressed size and time of CompressData beside gzip -9 and xz -9 on a
 * small generated corpus, expansion time, the password step and cipher throughput.
 * Every figure is the median of several runs. */
#include "dotweave/payload.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The work really runs the given number of times, and what its last run leaves in captured
// variables stays there. The callers use this to pick up sizes and results afterwards.
double MedianMs(int runs, const std::function<void()> &work) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        auto t0 = Clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

/* Words with a skewed frequency, as in prose. */
std::string Word(std::mt19937 &rng) {
    static const char *const kSyllables[] = {"ka", "re", "to", "mi", "an", "el", "on", "is", "ur", "de",
                                             "st", "pa", "lo", "ve", "ti", "ng", "or", "th", "qu", "in"};
    // The extra syllables are capped at 4, so a word has 1 to 5. The syllable index is geometric
    // too, capped at 19: "ka" comes up with a chance of 0.12, and later entries grow steadily
    // rarer up to the last, which collects the tail.
    std::geometric_distribution<int> len(0.45);
    std::string w;
    int n = 1 + std::min(len(rng), 4);
    for (int i = 0; i < n; ++i) w += kSyllables[std::min<int>(std::geometric_distribution<int>(0.12)(rng), 19)];
    return w;
}

std::string Prose(size_t size, std::mt19937 &rng) {
    std::vector<std::string> vocabulary;
    // Each call draws its own 600 words, so even a short text advances the shared generator a long
    // way.
    for (int i = 0; i < 600; ++i) vocabulary.push_back(Word(rng));
    std::string s;
    // The mean index is 99 and the cap is 599, so words near the front of the vocabulary recur
    // often, which gives a compressor repeats to find.
    std::geometric_distribution<int> pick(0.01);
    while (s.size() < size) {
        s += vocabulary[std::min<size_t>(pick(rng), vocabulary.size() - 1)];
        // One word in 11 ends a sentence. The others take a second draw, and one in 7 of those
        // gets a comma.
        s += rng() % 11 == 0 ? ".\n" : rng() % 7 == 0 ? ", " : " ";
    }
    // The loop overshoots by up to a word and its separator; the cut makes the length exact,
    // possibly in the middle of a word.
    s.resize(size);
    return s;
}

std::string SourceCode(size_t size, std::mt19937 &rng) {
    std::string s = "#include <stdint.h>\n#include <string.h>\n\n";
    for (int f = 0; s.size() < size; ++f) {
        std::string name = Word(rng) + "_" + Word(rng);
        s += "/* " + Prose(60, rng) + " */\nstatic int32_t " + name + "(const uint8_t *data, size_t length) {\n";
        s += "    int32_t sum = " + std::to_string(rng() % 1000) + ";\n";
        // The limit is drawn again on each pass. The first three passes always happen, and at l =
        // 8 the test must fail because the limit is at most 8, so a function gets 3 to 8 loops.
        for (int l = 0; l < 3 + int(rng() % 6); ++l) {
            std::string v = Word(rng);
            s += "    for (size_t " + v + " = 0; " + v + " < length; ++" + v + ") {\n";
            s += "        if (data[" + v + "] > " + std::to_string(rng() % 256) + ") sum += data[" + v + "] * " +
                 std::to_string(rng() % 97) + ";\n    }\n";
        }
        s += "    return sum;\n}\n\n";
    }
    s.resize(size);
    return s;
}

/* A PDF-shaped file: text objects, one already-deflated (random) stream, an xref table. */
std::string PdfLike(size_t size, std::mt19937 &rng) {
    std::string s = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    int object = 1;
    while (s.size() < size * 3 / 4) {
        // The offset is taken before the object is appended, so it is the position of the object's
        // first byte, which is what the xref table has to list.
        offsets.push_back(s.size());
        const int number = object++;
        // The text height cycles with the object number: object 1 is at 688, object 49 at 112, and
        // object 50 starts again at 700.
        s += std::to_string(number) + " 0 obj\n<< /Length 400 >>\nstream\nBT /F1 11 Tf 72 " +
             std::to_string(700 - number % 50 * 12) + " Td (" + Prose(300, rng) + ") Tj ET\nendstream\nendobj\n";
    }
    // The random filler stops 20 bytes short of size for each listed object and 40 more, leaving
    // room for the table. The closing parts need a little more than that, so the file ends a few
    // dozen bytes past size; it is not cut, as that would lose the trailer.
    offsets.push_back(s.size());
    s += std::to_string(object++) + " 0 obj\n<< /Filter /FlateDecode /Length 9000 >>\nstream\n";
    while (s.size() < size - 20 * (offsets.size() + 2)) s += char(rng());
    // The count is one more than the listed objects because the table starts with the free entry
    // for object 0.
    s += "\nendstream\nendobj\nxref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    char line[32];
    for (size_t o : offsets) {
        // An xref entry must be exactly 20 bytes: ten digits, a space, five digits, a space, the
        // letter, a space and the newline.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
        s += line;
    }
    s += "trailer\n<< /Size " + std::to_string(object) + " >>\n%%EOF\n";
    return s;
}

std::string Csv(size_t size, std::mt19937 &rng) {
    std::string s = "date,account,customer,quantity,amount,currency\n";
    char line[128];
    for (int row = 0; s.size() < size; ++row) {
        // Dates move slowly, ten rows to a day and 300 to a month, so neighbouring rows share long
        // prefixes. Row 305 gives month 1 + 1 = 2 and day 1 + 30 % 28 = 3.
        std::snprintf(line, sizeof line, "2026-%02d-%02d,%06u,%s,%u,%u.%02u,EUR\n", 1 + row / 300 % 12,
                      1 + row / 10 % 28, 100000 + unsigned(rng() % 5000), Word(rng).c_str(), unsigned(rng() % 40),
                      unsigned(rng() % 5000), unsigned(rng() % 100));
        s += line;
    }
    s.resize(size);
    return s;
}

/* Size of `tool -9 -c file`'s output and the median wall time, process start included; 0 if absent. */
size_t ToolSize(const char *tool, const std::string &path, double *ms) {
    // The shell's own lookup decides whether the tool exists. A return of 0 leaves *ms untouched,
    // and the caller prints "absent" for it.
    std::string probe = std::string("command -v ") + tool + " >/dev/null 2>&1";
    if (std::system(probe.c_str()) != 0) return 0;
    // With -c the tool writes to standard output and leaves the input file in place, so it can be
    // run again.
    std::string command = std::string(tool) + " -9 -c '" + path + "'";
    size_t size = 0;
    *ms = MedianMs(5, [&] {
        FILE *pipe = popen(command.c_str(), "r");
        if (!pipe) return;
        char buf[65536];
        // Without this reset the size would add up over the five timed runs.
        size = 0;
        // The pipe is read to its end so that the tool never blocks on a full one, and pclose then
        // waits for it to exit. The time therefore covers the whole process.
        for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) size += n;
        pclose(pipe);
    });
    return size;
}

void CompressionTable() {
    // The seed fixes the generator's output, but the standard leaves the algorithm of
    // geometric_distribution open. Compare sizes between builds that use the same standard
    // library.
    std::mt19937 rng(2026);
    const size_t kSize = 64 * 1024;
    // The four texts are made in this order from one generator, so adding or resizing an entry
    // changes the contents of those after it.
    const struct {
        const char *name;
        std::string data;
    } corpus[] = {{"text", Prose(kSize, rng)},
                  {"source", SourceCode(kSize, rng)},
                  {"pdf-like", PdfLike(kSize, rng)},
                  {"csv", Csv(kSize, rng)}};
    const std::string dir = dw::test::MakeTempDir("dwbench");
    std::printf("%-9s %7s | %9s %8s %9s | %8s %8s | %8s %8s\n", "file", "bytes", "dotweave", "ms", "expand ms",
                "gzip -9", "ms", "xz -9", "ms");
    for (const auto &f : corpus) {
        std::vector<uint8_t> input(f.data.begin(), f.data.end());
        std::vector<uint8_t> block;
        uint32_t blockLength = 0;
        int32_t result = 0;
        double ms = MedianMs(7, [&] {
            // CompressData leaves its result in the buffer it was given, so each run has to start
            // from a fresh copy. The copying is part of the measured time.
            block = input;
            result = CompressData(block.data(), uint32_t(block.size()), 0, &blockLength, nullptr);
        });
        // If compression does not succeed, the input's own size stands in the table, and the
        // expansion time stays 0.
        size_t ours = result == DW_OK ? blockLength : input.size();
        double expandMs = 0;
        if (result == DW_OK) {
            std::vector<uint8_t> area(input.size() + 8), output(input.size() + 8);
            uint32_t length = 0;
            expandMs = MedianMs(7, [&] {
                // The compressed bytes are copied in again for each run, so no run depends on what
                // an earlier one left in area. The expansion time includes this copy.
                std::copy(block.begin(), block.begin() + blockLength, area.begin());
                DecompressData(area.data(), output.data(), blockLength, &length, nullptr);
            });
            if (!std::equal(input.begin(), input.end(), output.begin())) std::printf("ROUND TRIP FAILED\n");
        }
        std::string path = dir + "/" + f.name;
        if (FILE *out = std::fopen(path.c_str(), "wb")) {
            std::fwrite(f.data.data(), 1, f.data.size(), out);
            std::fclose(out);
        }
        double gzMs = 0, xzMs = 0;
        size_t gz = ToolSize("gzip", path, &gzMs), xz = ToolSize("xz", path, &xzMs);
        std::printf("%-9s %7zu | %9zu %8.2f %9.2f | ", f.name, input.size(), ours, ms, expandMs);
        if (gz)
            std::printf("%8zu %8.2f | ", gz, gzMs);
        else
            std::printf("%8s %8s | ", "absent", "-");
        if (xz)
            std::printf("%8zu %8.2f\n", xz, xzMs);
        else
            std::printf("%8s %8s\n", "absent", "-");
        unlink(path.c_str());
    }
    // rmdir removes nothing but an empty directory, which is why each file is unlinked at the end
    // of its turn.
    rmdir(dir.c_str());
    std::printf("(gzip and xz times include starting the process)\n\n");
}

void CipherFigures() {
    DwCipherContext context;
    double startMs = MedianMs(5, [&] { DWSTART("correct horse battery staple", DW_CIPHER_VARIANT, &context); });
    std::printf("password step (Argon2id, 2 passes, 64 MiB): %.1f ms\n", startMs);

    const uint32_t kLength = 327680;
    std::vector<uint8_t> data(kLength, 0x5A);
    // The state after the password step is kept here and restored before each run. Every run thus
    // starts from the same point, and the slow key derivation stays out of the cipher figures.
    const DwCipherContext started = context;
    // Rounded up, so 25 chunks always cover the data: 327704 / 25 gives 13108, and the last chunk
    // is 327680 - 24 * 13108 = 13088 bytes.
    const uint32_t chunk = (kLength + 24) / 25;
    auto run = [&](int32_t (*step)(uint8_t *, uint32_t, DwCipherContext *)) {
        context = started;
        for (uint32_t at = 0; at < kLength; at += chunk)
            step(data.data() + at, std::min(chunk, kLength - at), &context);
        DWRESULT(&context);
    };
    double encMs = MedianMs(21, [&] { run(DWENCRYPT); });
    double decMs = MedianMs(21, [&] { run(DWDECRYPT); });
    // Bytes per millisecond divided by 1000 is megabytes per second: 1 ms for 327680 bytes would
    // print 328 MB/s.
    std::printf("encrypt %u bytes in 25 chunks: %.3f ms (%.0f MB/s)\n", kLength, encMs, kLength / encMs / 1000);
    std::printf("decrypt %u bytes in 25 chunks: %.3f ms (%.0f MB/s)\n", kLength, decMs, kLength / decMs / 1000);
    uint8_t check[DW_CHECK_VALUE_BYTES];
    double wholeMs = MedianMs(5, [&] { EncryptData(data.data(), kLength, "pw", check, nullptr); });
    std::printf("EncryptData of %u bytes, password step included: %.1f ms\n", kLength, wholeMs);
    explicit_bzero(&context, sizeof context);
}

} // namespace

int main() {
    CompressionTable();
    CipherFigures();
    return 0;
}
