/*
 * Builds the messages for documents and payloads that are too large. PayloadTooLongText tests the
 * length against PayloadLimit first, and only then asks what the chosen symbol could hold.
 */
#include "tools/length_limits.h"

#include <cstdio>

namespace dw::cli {
namespace {

/* 327680 as "327,680" */
std::string Grouped(uint64_t n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: for 81920 at i = 2.
        // Testing i keeps one off the front of 327680.
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

} // namespace

uint32_t PayloadLimit(const SymbolOptions &o) { return o.scanDpi == 204 ? 81920u : DW_MAX_PAYLOAD; }

std::string FileTooLargeText(const std::string &path) {
    return path + " is larger than " + Grouped(DW_MAX_PAYLOAD) + " bytes, the largest document that can be stored";
}

std::string PayloadTooLongText(uint32_t length, const SymbolOptions &o) {
    const uint32_t limit = PayloadLimit(o);
    if (length > limit)
        return "the stored document is " + Grouped(length) +
               " bytes (compressed, with its 80-byte trailer), over the " + Grouped(limit) +
               "-byte limit of a payload" + (o.scanDpi == 204 ? " in fax mode" : "");
    GridParams params;
    int32_t most = 0;
    // A capacity can be named only when width and height are both set and both calls succeed;
    // otherwise the general text below is used.
    if (PrepareRequest(o, 0, &params) == DW_OK && (o.width && o.height) && GetDataLength(&params, &most) == DW_OK)
        return "the payload of " + Grouped(length) +
               " bytes does not fit the symbol asked for, which holds at most " + Grouped(uint64_t(most)) + " bytes";
    return "the payload of " + Grouped(length) +
           " bytes does not fit one symbol of this size and these resolutions (a symbol holds at most " +
           Grouped(DW_MAX_PAYLOAD) + " bytes of cells and 65,535 pixels either way)";
}

} // namespace dw::cli
