#pragma once
/* A document split into three parts, each a symbol PNG in a fresh temporary folder, with an
 * empty folder `out` beside them for what the read road writes. */
#include "document/part.h"
#include "tests/readroad/symbol_file.h"
#include "tests/support/random_bytes.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dw::test {

class ThreeParts : public testing::Test {
protected:
    /* `seed` draws the document */
    explicit ThreeParts(uint32_t seed) : document(RandomBytes(6000, seed)) {}

    void SetUp() override {
        dir = MakeTempDir("dotweave-parts");
        out = dir + "/out";
        std::filesystem::create_directory(out);
        std::vector<std::vector<uint8_t>> payloads;
        ASSERT_EQ(SplitDocument(PackedPayload(document, "doc.bin"), 3, &payloads), 1);
        for (size_t k = 0; k < payloads.size(); ++k) {
            parts.push_back(dir + "/part-" + std::to_string(k + 1) + ".png");
            ASSERT_TRUE(WriteSymbolFile(parts.back(), payloads[k]));
        }
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string dir, out;
    std::vector<uint8_t> document;
    std::vector<std::string> parts; /* parts[k - 1] holds part k */
};

} // namespace dw::test
