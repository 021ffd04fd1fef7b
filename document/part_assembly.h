#pragma once
/* Gathers the parts of one document, in any order and with repeats, and puts the whole
 * back together once every part is there and it matches the length and hash the parts
 * carry. */
#include "document/part.h"

#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace dw {

enum class PartTaken {
    kNew,           /* a part not seen before */
    kRepeat,        /* the same part again, the same bytes: nothing changes */
    kOtherDocument, /* a part of another document, or one that disagrees with the others */
};

class PartAssembly {
public:
    PartTaken Add(DocumentPart part);

    bool empty() const { return parts_.empty(); }
    uint16_t count() const { return parts_.empty() ? 0 : parts_.begin()->second.count; }
    /* The numbers of the parts not yet seen, in ascending order. */
    std::vector<uint16_t> Missing() const;
    /* The whole document. 1; -5 parts are missing; -4 the parts do not cover the whole
     * exactly or it does not match its length and hash. */
    int32_t Assemble(std::vector<uint8_t> *whole) const;
    /* Copies the bytes of the whole from `offset` on out of the slices at hand; false when
     * one of them is in a part not seen. */
    bool CopyOut(uint32_t offset, std::span<uint8_t> out) const;
    uint32_t wholeLength() const { return parts_.empty() ? 0 : parts_.begin()->second.wholeLength; }

private:
    std::map<uint16_t, DocumentPart> parts_;
};

} // namespace dw
