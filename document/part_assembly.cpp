/*
 * Collects parts in a map keyed by part number and rebuilds the document from them. The
 * lowest-numbered part held stands for the document: Add compares the shared fields of each
 * newcomer with it, so parts of two documents never mix. Assemble needs Missing to come back empty
 * and then checks the hash, while CopyOut serves a range from the slices at hand without that
 * check.
 */
#include "document/part_assembly.h"

#include "dotweave/dotweave.h"

#include <algorithm>

namespace dw {

PartTaken PartAssembly::Add(DocumentPart part) {
    if (!parts_.empty()) {
        const DocumentPart &first = parts_.begin()->second;
        if (part.id != first.id || part.count != first.count || part.wholeLength != first.wholeLength ||
            part.hash != first.hash)
            return PartTaken::kOtherDocument;
    }
    if (const auto seen = parts_.find(part.number); seen != parts_.end()) {
        /* a part number read twice with other bytes: one of them is not ours */
        const bool same = seen->second.offset == part.offset && seen->second.slice == part.slice;
        return same ? PartTaken::kRepeat : PartTaken::kOtherDocument;
    }
    parts_.emplace(part.number, std::move(part));
    return PartTaken::kNew;
}

std::vector<uint16_t> PartAssembly::Missing() const {
    std::vector<uint16_t> missing;
    // The counter is wider than a part number so that it can pass 65,535 and end the loop. With no
    // parts count() is 0 and nothing is missing, which is why Assemble tests for an empty map
    // itself.
    for (uint32_t n = 1; n <= count(); ++n)
        if (!parts_.count(uint16_t(n))) missing.push_back(uint16_t(n));
    return missing;
}

int32_t PartAssembly::Assemble(std::vector<uint8_t> *whole) const {
    if (!whole || parts_.empty() || !Missing().empty()) return DW_ERR_BAD_REQUEST;
    const DocumentPart &first = parts_.begin()->second;
    std::vector<uint8_t> bytes(first.wholeLength);
    /* the slices, taken in the order of their numbers, must follow one another exactly */
    uint32_t next = 0;
    for (const auto &[number, part] : parts_) {
        if (part.offset != next) return DW_ERR_HEADER_CRC;
        // The copy has no bounds check of its own: it relies on ParsePart, which refuses a slice
        // that reaches past the whole.
        std::copy(part.slice.begin(), part.slice.end(), bytes.begin() + std::ptrdiff_t(next));
        next += uint32_t(part.slice.size());
    }
    if (next != first.wholeLength || WholeHash(bytes) != first.hash) return DW_ERR_HEADER_CRC;
    *whole = std::move(bytes);
    return DW_OK;
}

bool PartAssembly::CopyOut(uint32_t offset, std::span<uint8_t> out) const {
    size_t copied = 0;
    for (const auto &[number, part] : parts_) {
        // Summed in 64 bits, so an offset near the top of the 32-bit range cannot wrap.
        const uint64_t from = uint64_t(offset) + copied, end = uint64_t(part.offset) + part.slice.size();
        if (copied == out.size()) break;
        // One pass is enough while offsets rise with the part numbers. With slices at 0, 4 and 7,
        // a request for 4 bytes from offset 5 skips the first, takes 2 bytes from the second and 2
        // from the third. Without the second, nothing matches and the answer is false.
        if (part.offset > from || end <= from) continue;
        const size_t n = std::min<uint64_t>(end - from, out.size() - copied);
        std::copy_n(part.slice.begin() + std::ptrdiff_t(from - part.offset), n, out.begin() + std::ptrdiff_t(copied));
        copied += n;
    }
    return copied == out.size();
}

} // namespace dw
