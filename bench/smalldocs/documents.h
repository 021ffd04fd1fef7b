/* The documents of the small-documents benchmark: seeded random bytes of a given length, and a
 * text-like one, lines of words and digit groups as a list of recovery codes is written. */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace smalldocs {

/* One row of the table: a length of random bytes, or the text-like document. */
struct DocumentKind {
    uint32_t length = 0;
    bool text = false;
    /* the name the document is encoded under, and so the name decode writes */
    std::string FileName() const { return text ? "codes.txt" : "document.bin"; }
};

/* The rows of the table: 0 to 2,000 random bytes, then the text. */
std::vector<DocumentKind> AllKinds();

/* The bytes of one run. */
std::vector<uint8_t> MakeDocument(const DocumentKind &kind, uint32_t seed);

/* "100 B" or "text, 412 B" */
std::string KindLabel(const DocumentKind &kind);

} // namespace smalldocs
