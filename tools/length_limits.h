#pragma once
/* Messages that name the limit a document or payload ran into, and by how much. */
#include "tools/symbol_options.h"

#include <cstdint>
#include <string>

namespace dw::cli {

/* The largest payload of one symbol at the options' scan resolution: 81,920 bytes in fax
 * mode, 327,680 otherwise. */
uint32_t PayloadLimit(const SymbolOptions &options);

/* For an input file one byte past the document limit. */
std::string FileTooLargeText(const std::string &path);

/* For a payload that the writer answered -24 for: the limit it is over when that is the
 * cause, else the most the symbol asked for holds. */
std::string PayloadTooLongText(uint32_t payloadLength, const SymbolOptions &options);

} // namespace dw::cli
