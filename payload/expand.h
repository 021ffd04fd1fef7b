#pragma once
#include "dotweave/dotweave.h"

#include <cstdint>

namespace dw {

/* Expands the stream of a checked CompressedBlock into exactly length bytes of output
 * (1 <= length <= 327680). 1; -1 memory; -6 the stream is damaged or expands to more or
 * fewer bytes than length; -7 cancelled (event 110; once refused, progress is not asked again). */
int32_t ExpandStream(const uint8_t *stream, uint32_t streamLength, uint8_t *output, uint32_t length,
                     ProgressCallback progress);

/* DecompressData for a caller that knows the room of its output area: the block stays as it
 * is, and a stated length above outputCapacity is -6. Other results as DecompressData. */
int32_t ExpandBlock(const uint8_t *block, uint32_t blockLength, uint8_t *output, uint32_t outputCapacity,
                    uint32_t *uncompressedLength, ProgressCallback progress);

} // namespace dw
