#pragma once
/* What the symbols of one read hold together: one whole document, or the parts of one,
 * read in any order and any number of times. */
#include "document/part_assembly.h"
#include "dotweave/document.h"

#include <cstdint>
#include <span>
#include <vector>

namespace dw {

/* Results of a gathering, beside the reader's and the payload functions' own. */
inline constexpr int32_t kPartsMissing = DW_ERR_PARTS_MISSING;    /* parts of the document were not read */
inline constexpr int32_t kOtherDocuments = DW_ERR_OTHER_DOCUMENT; /* the symbols belong to more than one document */

class PageGathering {
public:
    /* Takes what one symbol decoded to. 1 (*part gets the part number, 0 for a whole
     * document); kOtherDocuments when it belongs to another document than the symbols
     * before it; DW_ERR_PART_TRAILER a part trailer that contradicts itself. */
    int32_t Take(std::span<const uint8_t> decoded, uint16_t *part = nullptr);
    /* The decoded data of the document: the whole one read, or the parts put together.
     * 1; kPartsMissing; kOtherDocuments once any symbol did not belong; -4 the parts put
     * together do not match the length and hash they carry; -5 nothing was taken. */
    int32_t Finish(std::vector<uint8_t> *decoded) const;

    const PartAssembly &parts() const { return parts_; }

private:
    bool mixed_ = false;
    bool haveWhole_ = false;
    std::vector<uint8_t> whole_;
    PartAssembly parts_;
};

} // namespace dw
