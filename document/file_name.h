#pragma once
#include <string_view>

namespace dw {

/* True for a name that can only mean a file directly inside a directory: 1 to 64 bytes,
 * not "." or "..", and no '/', '\\', ':' or control character (bytes 0-31 and 127). */
bool IsPlainFileName(std::string_view name);

} // namespace dw
