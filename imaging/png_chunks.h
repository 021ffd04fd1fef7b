/* Walking the chunks of a PNG file from its signature to its IEND chunk: every chunk's
 * CRC and length are checked, the header is read and checked before anything else, the
 * image stream of the IDAT chunks is gathered in one piece and the resolution taken from
 * pHYs. Ancillary chunks are otherwise skipped; an unknown critical chunk is refused. */
#ifndef DW_IMAGING_PNG_CHUNKS_H
#define DW_IMAGING_PNG_CHUNKS_H

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/image_bytes.h"

namespace dw {

struct PngHeader {
    uint32_t width = 0, height = 0;
    uint8_t bitDepth = 0, colourType = 0, interlace = 0;
};

struct PngChunks {
    PngHeader header;
    bool hasResolution = false; /* pHYs in pixels per metre */
    uint32_t perMetreX = 0, perMetreY = 0;
    std::vector<uint8_t> stream; /* the IDAT chunks' data, one after the other */
};

enum class ChunkWalk {
    kPlain,    /* grey of 8 or 1 bits, not interlaced, no transparency: all of *chunks is filled */
    kOther,    /* any other PNG, or a variant of a chunk left to libspng to judge; stopped early */
    kTooLarge, /* over image_limits.h, from the header; *error says so */
    kBroken,   /* *error says why */
};

/* Reads `bytes` from its start. The header alone decides kOther and kTooLarge, before
 * any allocation the file's size does not bound. */
ChunkWalk WalkPngChunks(ImageBytes &bytes, PngChunks *chunks, std::string *error);

} // namespace dw

#endif
