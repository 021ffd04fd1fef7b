#pragma once
/* Numbers out of the flat JSON the command prints, for tests that compare two answers. */
#include <cstdlib>
#include <string>
#include <vector>

namespace dw::test {

/* Every value of "key": in the text, in order (keys of nested objects included). */
inline std::vector<long> JsonNumbers(const std::string &json, const std::string &key) {
    std::vector<long> out;
    const std::string needle = "\"" + key + "\":";
    for (size_t at = json.find(needle); at != std::string::npos; at = json.find(needle, at + 1))
        out.push_back(std::strtol(json.c_str() + at + needle.size(), nullptr, 10));
    return out;
}

/* The first value of "key":, or `missing` when there is none. */
inline long JsonNumber(const std::string &json, const std::string &key, long missing = -1) {
    const auto all = JsonNumbers(json, key);
    return all.empty() ? missing : all.front();
}

} // namespace dw::test
