#pragma once
/* Symbol images of documents for the tests of the read road and the reader program. */
#include <cstdint>
#include <string>
#include <vector>

namespace dw::test {

/* The payload of a document as `dotweave encode` packs it. */
std::vector<uint8_t> PackedPayload(const std::vector<uint8_t> &document, const std::string &name,
                                   const char *password = nullptr, bool compress = true);

/* The document's bytes followed by a trailer with these flags and name, as they are. */
std::vector<uint8_t> PayloadWithTrailer(const std::vector<uint8_t> &body, int16_t encrypted, int16_t compressed,
                                        const std::string &name);

/* Writes the payload's symbol as a 1-bit PNG at 600 dpi, with a white margin around it. */
bool WriteSymbolFile(const std::string &path, const std::vector<uint8_t> &payload);

/* Prints and scans the payload's symbol through the channel (mild, 300 dpi) and writes
 * the grey page; the format follows the extension (.pgm for a scanner's page). */
bool WriteScannedSymbolFile(const std::string &path, const std::vector<uint8_t> &payload);

/* Text that compresses well. */
std::vector<uint8_t> LetterText(size_t size);

} // namespace dw::test
