/*
 * Turns JSON values into one line of text. JsonText walks a value recursively and hands strings
 * and keys to JsonString, which goes through the bytes and asks Utf8Length which of the high ones
 * may pass unchanged.
 */
#include "tools/json.h"

#include <cstdio>

namespace dw::cli {
namespace {

/* The length of the well-formed UTF-8 sequence at text[i], or 0 when the byte there does
 * not start one: no overlong forms, no surrogates, nothing past U+10FFFF. */
size_t Utf8Length(const std::string &text, size_t i) {
    // Reading past the end yields 0, which is no continuation byte, so a sequence cut off by the
    // end of the text is rejected without separate length checks.
    const auto at = [&](size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u; };
    const unsigned c = at(0);
    const auto tail = [&](size_t k) { return (at(k) & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF) return tail(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // After E0 a second byte under A0 would make an overlong form; after ED one over 9F would
        // make a surrogate.
        const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return at(1) >= lo && at(1) <= hi && tail(2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return at(1) >= lo && at(1) <= hi && tail(2) && tail(3) ? 4 : 0;
    }
    return 0;
}

} // namespace

std::string JsonString(const std::string &text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7F) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else if (c >= 0x80) {
            const size_t length = Utf8Length(text, i);
            /* a byte that is not part of valid UTF-8 becomes U+FFFD */
            out += length ? text.substr(i, length) : "\\ufffd";
            i += length ? length : 1;
            continue;
        } else {
            out += char(c);
        }
        ++i;
    }
    return out + "\"";
}

std::string JsonText(const Json &value) {
    if (value.is_string()) return JsonString(value.get_ref<const std::string &>());
    if (!value.is_structured()) return value.dump();
    // An item's text is never empty, so an empty out means that none was written yet and no comma
    // is due.
    std::string out;
    if (value.is_object())
        for (const auto &[key, item] : value.items())
            out += (out.empty() ? "" : ",") + JsonString(key) + ":" + JsonText(item);
    else
        for (const Json &item : value) out += (out.empty() ? "" : ",") + JsonText(item);
    return value.is_object() ? "{" + out + "}" : "[" + out + "]";
}

} // namespace dw::cli
