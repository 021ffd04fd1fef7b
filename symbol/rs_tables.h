#pragma once
/* The Reed-Solomon tables of every codeword shape, made on first use and kept for the
 * process: a reader decodes the same few shapes page after page, and making them costs more
 * than checking a whole codeword that arrived intact. Safe to call from any thread; the
 * tables are never changed once made. */
#include "symbol/rs_encoder.h"

#include <cstdint>

namespace dw {

/* The encoder for checkBytes (1 to 254) check bytes. */
const RsEncoder &SharedRsEncoder(uint32_t checkBytes);

/* libfec's decoder for codewords of codewordLength bytes (2 to 255) with checkBytes (1 to
 * codewordLength - 1) of them check bytes, or null when libfec cannot make it. */
void *SharedRsDecoder(uint32_t checkBytes, uint32_t codewordLength);

} // namespace dw
