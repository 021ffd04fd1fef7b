#pragma once
#include <string>

namespace dw::cli {

/* A JSON string literal for text, always valid UTF-8: control characters as \u00XX,
 * well-formed UTF-8 kept, and every byte outside it as \ufffd (the replacement character). */
std::string JsonString(const std::string &text);

} // namespace dw::cli
