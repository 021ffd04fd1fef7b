#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace dw {

/* Writes data as the file `name` directly inside `directory`, mode 0600. The bytes go to a
 * fresh temporary file in that directory, opened without following links, which is then
 * renamed to the name: a link of that name is replaced, never followed, and a failed write,
 * or a signal that ends the process meanwhile (support/live_files.h), leaves nothing behind. With replace false an existing entry of that name is kept.
 * 1 written; -5 the name is not plain (IsPlainFileName), the directory cannot be opened or
 * the file cannot be created there; 0 a write failed. *error, when given, gets the errno. */
int32_t WriteDocumentFile(const std::string &directory, std::string_view name, std::span<const uint8_t> data,
                          bool replace, int *error = nullptr);

} // namespace dw
