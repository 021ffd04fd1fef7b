#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace dw::cli {

/* Reads a whole file, "-" being standard input. False with a message on failure. */
bool ReadWholeFile(const std::string &path, std::vector<uint8_t> *out, std::string *error);

/* Writes bytes to a file (created 0600 when new), "-" being standard output. */
bool WriteWholeFile(const std::string &path, const std::vector<uint8_t> &data, std::string *error);

} // namespace dw::cli
