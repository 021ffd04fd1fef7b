/*
 * Keeps either one whole document or a set of parts, never both. Take sorts each decoded symbol
 * into one of them, and Finish hands out the result; a symbol that does not belong marks the
 * gathering as mixed for good.
 */
#include "readroad/page_gathering.h"

#include "dotweave/dotweave.h"

#include <algorithm>

namespace dw {

int32_t PageGathering::Take(std::span<const uint8_t> decoded, uint16_t *part) {
    if (part) *part = 0;
    if (!IsDocumentPart(decoded)) {
        /* the same whole document on two pages is a copy; any other symbol is a stranger */
        const bool copy = haveWhole_ && std::equal(decoded.begin(), decoded.end(), whole_.begin(), whole_.end());
        if (!parts_.empty() || (haveWhole_ && !copy)) return mixed_ = true, kOtherDocuments;
        whole_.assign(decoded.begin(), decoded.end());
        haveWhole_ = true;
        return DW_OK;
    }
    DocumentPart read;
    // A part that fails to parse changes nothing here, so later symbols can still complete the
    // document.
    if (const int32_t result = ParsePart(decoded, &read); result != DW_OK) return result;
    const uint16_t number = read.number;
    // The number was copied above because the part is moved from here.
    if (haveWhole_ || parts_.Add(std::move(read)) == PartTaken::kOtherDocument) return mixed_ = true, kOtherDocuments;
    if (part) *part = number;
    return DW_OK;
}

int32_t PageGathering::Finish(std::vector<uint8_t> *decoded) const {
    if (mixed_) return kOtherDocuments;
    if (haveWhole_) return *decoded = whole_, DW_OK;
    if (parts_.empty()) return DW_ERR_BAD_REQUEST;
    if (!parts_.Missing().empty()) return kPartsMissing;
    return parts_.Assemble(decoded);
}

} // namespace dw
