#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace dw {

/* True for a name that can only mean a file directly inside a directory: 1 to 64 bytes,
 * not "." or "..", and no '/', '\\', ':' or control character (bytes 0-31 and 127). */
bool IsPlainFileName(std::string_view name);

/* The length of the well-formed UTF-8 sequence that starts at text[at], or 0. */
size_t Utf8SequenceLength(std::string_view text, size_t at);

/* A name that IsPlainFileName takes and that is well-formed UTF-8, made from `name`: each
 * character it cannot hold, and each byte outside well-formed UTF-8, becomes '_'; a name
 * over 64 bytes is shortened before its extension (a short one kept); "", "." and ".."
 * become "_". A name that is storable already comes back as it is. */
std::string StorableFileName(std::string_view name);

} // namespace dw
