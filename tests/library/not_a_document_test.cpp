/* A symbol that reads but holds bare bytes (as `encode --raw` stores them) is not a
 * document: the library says so, rather than calling its header damaged and asking for
 * another scan, and the symbol's payload is still there for a caller that wants it. */
#include "dotweave/document.h"
#include "tests/support/test_symbol.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(NotADocument, BareBytesAreNamedAsSuchByEveryRead) {
    dw::test::SymbolSpec spec;
    spec.length = 700;
    spec.seed = 4;
    spec.chars = 16;
    dw::test::Symbol symbol;
    ASSERT_TRUE(dw::test::MakeSymbol(spec, &symbol));
    const MonoBitmap &bitmap = symbol.bitmap->bitmap;

    dw_reader *reader = dw_reader_new();
    ASSERT_EQ(dw_reader_add_mono(reader, bitmap.bits, bitmap.width, bitmap.height, bitmap.bytesPerLine, 600), DW_OK);
    EXPECT_EQ(dw_reader_read(reader), DW_ERR_NOT_DOCUMENT);
    EXPECT_STREQ(dw_result_text(DW_ERR_NOT_DOCUMENT), "the symbol read, but holds bare bytes rather than a document; "
                                                      "read its payload as it is (dotweave decode --raw, or the "
                                                      "symbols' payloads)");
    uint32_t found = 0;
    EXPECT_EQ(dw_reader_read_documents(reader, &found), DW_ERR_NOT_DOCUMENT);
    EXPECT_EQ(found, 1u);
    ASSERT_EQ(dw_reader_read_symbols(reader), DW_OK);
    ASSERT_EQ(dw_reader_symbol_count(reader), 1u);
    dw_symbol s{};
    ASSERT_EQ(dw_reader_symbol(reader, 0, &s), DW_OK);
    ASSERT_EQ(s.length, symbol.payload.size());
    EXPECT_EQ(std::memcmp(s.payload, symbol.payload.data(), s.length), 0);
    dw_reader_free(reader);
}

} // namespace
