#include "document/file_name.h"

#include "document/trailer.h"

#include <cstdint>
#include <vector>

namespace dw {

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > kFileNameField || name == "." || name == "..") return false;
    for (char ch : name) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}

size_t Utf8SequenceLength(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return uint8_t(s[k]); };
    const uint8_t c = b(i);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size() || (n == 2 && c < 0xC2)) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((b(i + k) >> 6) != 2) return 0;
    if (n == 3 && ((c == 0xE0 && b(i + 1) < 0xA0) || (c == 0xED && b(i + 1) >= 0xA0))) return 0;
    if (n == 4 && ((c == 0xF0 && b(i + 1) < 0x90) || c > 0xF4 || (c == 0xF4 && b(i + 1) >= 0x90))) return 0;
    return n;
}

namespace {

/* The name with every character a plain name cannot hold, and every byte outside
 * well-formed UTF-8, as '_'; its characters' starts in *starts. */
std::string Replaced(std::string_view name, std::vector<size_t> *starts) {
    std::string out;
    for (size_t i = 0; i < name.size();) {
        const size_t n = Utf8SequenceLength(name, i);
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool bad = n == 0 || (n == 1 && (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':'));
        starts->push_back(out.size());
        if (bad)
            out.push_back('_');
        else
            out.append(name.data() + i, n);
        i += n ? n : 1;
    }
    starts->push_back(out.size());
    return out;
}

/* The longest run of whole characters of text from its start within `room` bytes. */
size_t WholeCharacters(const std::vector<size_t> &starts, size_t from, size_t room) {
    size_t end = from;
    for (size_t s : starts)
        if (s >= from && s - from <= room) end = s;
    return end - from;
}

} // namespace

std::string StorableFileName(std::string_view name) {
    std::vector<size_t> starts;
    std::string out = Replaced(name, &starts);
    if (out.size() > kFileNameField) {
        /* keep an extension of up to 16 bytes, shorten what comes before it */
        const size_t dot = out.find_last_of('.');
        const bool extension = dot != std::string::npos && dot > 0 && out.size() - dot <= 16;
        const size_t tail = extension ? out.size() - dot : 0;
        const size_t head = WholeCharacters(starts, 0, kFileNameField - tail);
        out.erase(head, out.size() - head - tail);
    }
    if (out.empty() || out == "." || out == "..") return "_";
    return out;
}

} // namespace dw
