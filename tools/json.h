#pragma once
#include <string>

namespace dw::cli {

/* A JSON string literal for text. */
std::string JsonString(const std::string &text);

} // namespace dw::cli
