/*
 * Writes a short list number by number and a longer one as runs, found in a single walk over the
 * ascending numbers.
 */
#include "readroad/missing_parts.h"

#include "readroad/number_text.h"

namespace dw {

std::string MissingPartsText(const std::vector<uint16_t> &missing, uint32_t count) {
    std::string text;
    const std::string of = " of " + GroupedNumber(count);
    if (missing.size() <= kMissingListed) {
        for (uint16_t n : missing) text += (text.empty() ? "" : ", ") + std::to_string(n);
        return text + " of " + std::to_string(count);
    }
    size_t runs = 0, left = missing.size();
    for (size_t k = 0; k < missing.size();) {
        size_t end = k + 1;
        while (end < missing.size() && missing[end] == missing[end - 1] + 1) ++end;
        // Tested before a run is written, so the "more" text appears only when a 37th run exists;
        // it counts the numbers left, not the runs.
        if (runs == kMissingListed)
            return text + " and " + GroupedNumber(left) + " more" + of;
        text += (text.empty() ? "" : ", ") + GroupedNumber(missing[k]);
        if (end - k > 1) text += "\u2013" + GroupedNumber(missing[end - 1]);
        left -= end - k, ++runs, k = end;
    }
    return text + of;
}

} // namespace dw
