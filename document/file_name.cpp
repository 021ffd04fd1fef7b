#include "document/file_name.h"

#include "document/trailer.h"

namespace dw {

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > kFileNameField || name == "." || name == "..") return false;
    for (char ch : name) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}

} // namespace dw
