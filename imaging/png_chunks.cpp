#include "imaging/png_chunks.h"

#include <libdeflate.h>

#include <cstring>

#include "imaging/huge_pages.h"
#include "imaging/image_limits.h"

namespace dw {

namespace {

/* PNG's largest chunk length, width and height. */
constexpr uint32_t kMaxPngNumber = 0x7FFFFFFFu;

uint32_t Big32(const uint8_t *p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

/* A chunk is critical when the first letter of its type is upper case. */
bool IsCritical(const uint8_t *type) { return (type[0] & 0x20) == 0; }

bool Is(const uint8_t *type, const char *name) { return std::memcmp(type, name, 4) == 0; }

ChunkWalk Broken(const std::string &why, std::string *error) {
    *error = "not a readable PNG: " + why;
    return ChunkWalk::kBroken;
}

/* The bit depths PNG allows for each colour type, and its one compression and filter method. */
bool ValidHeader(const PngHeader &h, uint8_t compression, uint8_t filter) {
    if (h.width == 0 || h.height == 0 || h.width > kMaxPngNumber || h.height > kMaxPngNumber) return false;
    if (compression != 0 || filter != 0 || h.interlace > 1) return false;
    const uint8_t d = h.bitDepth;
    switch (h.colourType) {
    case 0: return d == 1 || d == 2 || d == 4 || d == 8 || d == 16;
    case 3: return d == 1 || d == 2 || d == 4 || d == 8;
    case 2:
    case 4:
    case 6: return d == 8 || d == 16;
    default: return false;
    }
}

bool CrcMatches(const uint8_t *type, const uint8_t *data, size_t length, const uint8_t *stored) {
    const uint32_t ofType = libdeflate_crc32(0, type, 4);
    /* libdeflate_crc32 answers 0 for no buffer, which an empty chunk's data may be */
    return (length == 0 ? ofType : libdeflate_crc32(ofType, data, length)) == Big32(stored);
}

/* The header chunk, which must come first. An invalid header is left to libspng, which
 * names what is wrong with it. */
ChunkWalk ReadHeader(ImageBytes &bytes, PngHeader *header, std::string *error) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint8_t start[8 + 8 + 13 + 4];
    if (bytes.Read(start, sizeof start) != sizeof start) return Broken("the file ends in its header", error);
    if (std::memcmp(start, kSignature, 8) != 0) return Broken("no PNG signature", error);
    const uint8_t *chunk = start + 8, *fields = chunk + 8;
    if (Big32(chunk) != 13 || !Is(chunk + 4, "IHDR")) return Broken("the first chunk is not a 13-byte IHDR", error);
    if (!CrcMatches(chunk + 4, fields, 13, fields + 13)) return Broken("bad CRC in the IHDR chunk", error);
    header->width = Big32(fields);
    header->height = Big32(fields + 4);
    header->bitDepth = fields[8];
    header->colourType = fields[9];
    header->interlace = fields[12];
    if (!ValidHeader(*header, fields[10], fields[11])) return ChunkWalk::kOther;
    if (!WithinImageLimits(header->width, header->height, error)) return ChunkWalk::kTooLarge;
    const bool plain = header->colourType == 0 && (header->bitDepth == 8 || header->bitDepth == 1) &&
                       header->interlace == 0;
    return plain ? ChunkWalk::kPlain : ChunkWalk::kOther;
}

} // namespace

ChunkWalk WalkPngChunks(ImageBytes &bytes, PngChunks *chunks, std::string *error) {
    bytes.Seek(0);
    if (const ChunkWalk header = ReadHeader(bytes, &chunks->header, error); header != ChunkWalk::kPlain)
        return header;
    bool sawImage = false, lastWasImage = false, sawResolution = false;
    std::vector<uint8_t> other; /* the data of any other chunk, for its CRC */
    for (;;) {
        uint8_t frame[8], crc[4];
        if (bytes.Read(frame, sizeof frame) != sizeof frame)
            return Broken("the file ends before its IEND chunk", error);
        const uint32_t length = Big32(frame);
        const uint8_t *type = frame + 4;
        if (length > kMaxPngNumber) return Broken("a chunk longer than 2^31 - 1 bytes", error);
        if (!IsLetter(type[0]) || !IsLetter(type[1]) || !IsLetter(type[2]) || !IsLetter(type[3]))
            return Broken("a chunk type that is not four letters", error);
        const std::string name(type, type + 4);
        if (uint64_t(length) + 4 > bytes.Size() - bytes.Tell())
            return Broken("the file ends inside chunk " + name, error);
        const bool image = Is(type, "IDAT");
        if (image && sawImage && !lastWasImage) return Broken("IDAT chunks with other chunks between them", error);
        uint8_t *data;
        if (image) {
            /* Bounded by the file's size, already checked against the cap on image files. */
            if (chunks->stream.empty()) ReserveOnHugePages(&chunks->stream, size_t(bytes.Size() - bytes.Tell()));
            chunks->stream.resize(chunks->stream.size() + length);
            data = chunks->stream.data() + chunks->stream.size() - length;
        } else {
            other.resize(length);
            data = other.data();
        }
        if (bytes.Read(data, length) != length || bytes.Read(crc, sizeof crc) != sizeof crc)
            return Broken("cannot read chunk " + name, error);
        if (!CrcMatches(type, data, length, crc)) return Broken("bad CRC in chunk " + name, error);
        sawImage = sawImage || image;
        lastWasImage = image;
        if (image) continue;
        if (Is(type, "IEND")) {
            if (!sawImage) return Broken("no IDAT chunk before IEND", error);
            if (length != 0) return Broken("an IEND chunk that is not empty", error);
            return ChunkWalk::kPlain;
        }
        if (Is(type, "IHDR")) return Broken("a second IHDR chunk", error);
        /* A palette or transparency in a grey file, and a resolution libspng would not
         * take as it stands, are for libspng to judge. */
        if (Is(type, "PLTE") || Is(type, "tRNS")) return ChunkWalk::kOther;
        if (Is(type, "pHYs") && !sawImage) { /* after the image it is ignored, as libspng does */
            if (sawResolution || length != 9 || data[8] > 1 || Big32(data) > kMaxPngNumber ||
                Big32(data + 4) > kMaxPngNumber)
                return ChunkWalk::kOther;
            sawResolution = true;
            chunks->hasResolution = data[8] == 1;
            chunks->perMetreX = Big32(data);
            chunks->perMetreY = Big32(data + 4);
        } else if (IsCritical(type)) {
            return Broken("an unknown critical chunk, " + name, error);
        }
    }
}

} // namespace dw
