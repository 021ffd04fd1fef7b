/*
 * Collects the text between "|" marks in one pass over the bytes, then pairs the pieces as name
 * and pattern.
 */
#include "readroad/file_filter.h"

namespace dw {
namespace {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

} // namespace

std::vector<FileFilter> SplitFilterText(std::string_view text) {
    std::vector<std::string> parts;
    std::string part;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '|') {
            // Only a "|" stores a piece, so text after the last one is lost: "A|*.a|B" gives the
            // single filter A with *.a.
            parts.push_back(std::move(part));
            part.clear();
        } else if (IsLeadByte(c) && i + 1 < text.size()) {
            part += text.substr(i, 2);
            ++i;
        } else {
            part += char(c);
        }
    }
    std::vector<FileFilter> filters;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) filters.push_back({parts[i], parts[i + 1]});
    return filters;
}

} // namespace dw
