#pragma once
/* The command's JSON: values built as nlohmann::ordered_json (keys in the order they are
 * set) and written on one line by JsonText, whose strings are JsonString's. */
#include <nlohmann/json.hpp>

#include <string>

namespace dw::cli {

using Json = nlohmann::ordered_json;

/* A JSON string literal for text, always valid UTF-8: control characters as \u00XX,
 * well-formed UTF-8 kept, and every byte outside it as \ufffd (the replacement character). */
std::string JsonString(const std::string &text);

/* The value as compact JSON text. Strings and keys are written by JsonString, not by
 * nlohmann's dump: it gives one U+FFFD for a whole broken sequence, writes DEL as it is and
 * \n, \t, ... in their short forms, where the command's output has one \ufffd per byte
 * outside UTF-8 and \u00XX for every control character. */
std::string JsonText(const Json &value);

} // namespace dw::cli
