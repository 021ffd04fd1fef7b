/*
 * Sorts decoded symbols into documents. Take builds a key from the content, DocumentOf finds or
 * creates the entry for it, and the page is noted once the symbol is accepted; Name and Decoded
 * later read an entry, whether it is whole or in parts. Entries are stored in order of arrival,
 * and the map holds their indices.
 */
#include "document/document_stack.h"

#include "document/trailer.h"
#include "dotweave/document.h"

#include <algorithm>
#include <cstring>

namespace dw {
namespace {

void NotePage(StackedDocument *document, const std::string &page) {
    if (std::find(document->pages.begin(), document->pages.end(), page) == document->pages.end())
        document->pages.push_back(page);
}

} // namespace

std::string StackedDocument::Name() const {
    uint8_t bytes[kTrailerBytes];
    // The trailer is the last kTrailerBytes of the data, so a document in parts can have a name
    // before it is complete.
    if (inParts()) {
        if (parts.wholeLength() < kTrailerBytes || !parts.CopyOut(parts.wholeLength() - kTrailerBytes, bytes))
            return {};
    } else {
        if (whole.size() < kTrailerBytes) return {};
        std::memcpy(bytes, whole.data() + whole.size() - kTrailerBytes, kTrailerBytes);
    }
    DocumentTrailer trailer;
    return ParseTrailer(bytes, &trailer) == DW_OK ? trailer.fileName : std::string();
}

int32_t StackedDocument::Decoded(std::vector<uint8_t> *decoded) const {
    if (!inParts()) return *decoded = whole, DW_OK;
    if (!parts.Missing().empty()) return DW_ERR_PARTS_MISSING;
    return parts.Assemble(decoded);
}

// The reference points into a vector, so it holds only until the next call that adds a document.
StackedDocument &DocumentStack::DocumentOf(const std::string &key, const std::array<uint8_t, 8> &id) {
    // The index is the one a new entry would get; for a known key emplace changes nothing.
    const auto [at, added] = byKey_.emplace(key, documents_.size());
    if (added) {
        documents_.emplace_back();
        documents_.back().id = id;
    }
    return documents_[at->second];
}

int32_t DocumentStack::Take(std::span<const uint8_t> decoded, const std::string &page) {
    std::array<uint8_t, 8> id{};
    if (!IsDocumentPart(decoded)) {
        const auto hash = WholeHash(decoded);
        std::copy_n(hash.begin(), id.size(), id.begin());
        // The key takes the full hash, the id only 8 bytes of it. The prefixes W and P keep the
        // two kinds of document apart.
        StackedDocument &document = DocumentOf("W" + std::string(hash.begin(), hash.end()), id);
        // A repeated copy keeps the bytes already stored and adds at most its page.
        if (document.whole.empty()) document.whole.assign(decoded.begin(), decoded.end());
        NotePage(&document, page);
        return DW_OK;
    }
    DocumentPart part;
    if (const int32_t result = ParsePart(decoded, &part); result != DW_OK) return result;
    const std::string key = "P" + std::string(part.id.begin(), part.id.end()) +
                            std::string(part.hash.begin(), part.hash.end());
    StackedDocument &document = DocumentOf(key, part.id);
    /* the first part of a document is always taken: only a later one can disagree */
    if (document.parts.Add(std::move(part)) == PartTaken::kOtherDocument) return DW_ERR_PART_TRAILER;
    // Reached only after Add has accepted the part, so a refused one leaves no page behind.
    NotePage(&document, page);
    return DW_OK;
}

std::string IdText(const std::array<uint8_t, 8> &id) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : id) text += kDigits[b >> 4], text += kDigits[b & 15];
    return text;
}

} // namespace dw
