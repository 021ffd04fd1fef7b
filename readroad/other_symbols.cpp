/*
 * Cuts each candidate group out of the page and reads it as a page of its own, collecting the
 * payloads that decode.
 */
#include "readroad/other_symbols.h"

#include "readroad/payload_buffer.h"
#include "readroad/symbol_areas.h"

namespace dw {

std::vector<std::vector<uint8_t>> ReadEverySymbol(const PageImage &page, const ReadOptions &options) {
    const std::vector<SymbolGroup> groups = GroupCandidates(page);
    std::vector<std::vector<uint8_t>> decoded;
    if (groups.size() < 2) return decoded;
    for (const SymbolGroup &group : groups) {
        const PageImage cut = CutOut(page, WithMargin(page, group.box));
        const std::span<uint8_t> buffer = PayloadBuffer();
        ReadParams request = RequestWithOptions(cut, buffer.data(), uint32_t(buffer.size()), options);
        // A group that fails is skipped, so a position in the result does not tell which group it
        // came from.
        if (ReadDotweave(&request) != DW_OK) continue;
        decoded.push_back(KeptPayload(buffer, request.outputLength));
    }
    return decoded;
}

} // namespace dw
