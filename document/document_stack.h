#pragma once
/* The symbols of many pages sorted by the document they belong to: a stack of scanned
 * pages can hold several documents, each a single symbol or parts, in any order, with
 * repeats and strangers among them. A document in parts is known by its id and hash, a
 * single symbol by the hash of what it holds (two copies of it are one document). */
#include "document/part_assembly.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace dw {

struct StackedDocument {
    std::array<uint8_t, 8> id{};        /* a part's document id; the first 8 bytes of a single symbol's hash */
    std::vector<uint8_t> whole;         /* a single symbol: what it decoded to */
    PartAssembly parts;                 /* a document in parts: the parts read */
    std::vector<std::string> pages;     /* where its symbols were found, each once, in the order read */

    bool inParts() const { return !parts.empty(); }
    /* The stored file name, once the symbols read hold the trailer; else empty. */
    std::string Name() const;
    /* The decoded data: the single symbol, or the parts put together. 1; DW_ERR_PARTS_MISSING;
     * -4 the parts put together do not match the length and hash they carry. */
    int32_t Decoded(std::vector<uint8_t> *decoded) const;
};

class DocumentStack {
public:
    /* Takes what a symbol found on `page` decoded to. 1; DW_ERR_PART_TRAILER for a part
     * whose trailer contradicts itself, or one that claims a document of the stack and
     * disagrees with its other parts (its count or length, or other bytes for a number
     * seen). A refused symbol leaves the stack as it was. */
    int32_t Take(std::span<const uint8_t> decoded, const std::string &page);

    /* In the order their first symbol was taken. */
    const std::vector<StackedDocument> &documents() const { return documents_; }
    bool empty() const { return documents_.empty(); }

private:
    StackedDocument &DocumentOf(const std::string &key, const std::array<uint8_t, 8> &id);

    std::vector<StackedDocument> documents_;
    std::map<std::string, size_t> byKey_;
};

/* The 16 lower-case hex digits of a document id. */
std::string IdText(const std::array<uint8_t, 8> &id);

} // namespace dw
