#pragma once
/* A part file: the verified payload of one symbol, kept so that the pages of an archive
 * can be read anywhere and their documents put together later in one place:
 *   0   8  magic 0x89 'D' 'W' 'P' '\r' '\n' 0x1A '\n'
 *   8   2  format version 1 (u16 little-endian)
 *  10   2  0
 *  12   4  payload length, 1 to DW_MAX_PAYLOAD (u32)
 *  16  32  BLAKE2b-256 of the payload
 *  48   -  the payload: what the symbol decoded to, a part with its part trailer or a
 *          whole document of one symbol with its document trailer
 * A file is named after what it holds: "ID-NNNNN.dwpart" for part NNNNN of the document
 * ID (16 hex digits), "ID-whole.dwpart" for a single symbol whose hash begins with ID. */
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dw {

inline constexpr size_t kPartFileHeaderBytes = 48;
inline constexpr const char *kPartFileExtension = ".dwpart";

enum class PartFileFault {
    kNone,
    kNotPartFile, /* too short, or another magic */
    kVersion,     /* a format version this reader does not know, or reserved bytes set */
    kLength,      /* the length is out of range or is not the file's */
    kChecksum,    /* the payload does not match its checksum */
};

/* The file's bytes for a payload of 1 to DW_MAX_PAYLOAD bytes. */
std::vector<uint8_t> PartFileBytes(std::span<const uint8_t> payload);

/* The payload of a part file's bytes; kNone, or what is wrong with it (*payload untouched). */
PartFileFault ParsePartFile(std::span<const uint8_t> file, std::vector<uint8_t> *payload);

/* What is wrong, in plain words: "not a part file", ... */
const char *PartFileFaultText(PartFileFault fault);

/* The name of the part file of a payload that a DocumentStack took. */
std::string PartFileName(std::span<const uint8_t> payload);

/* The part files `path` names: every *.dwpart file of a folder, in the order of their
 * names, or the file itself. False when there is neither a file nor a folder of that name. */
bool ListPartFiles(const std::string &path, std::vector<std::string> *files);

/* The payload of the part file at `path`; false with what is wrong in *why (the file
 * cannot be read, or PartFileFaultText). */
bool ReadPartFile(const std::string &path, std::vector<uint8_t> *payload, std::string *why);

} // namespace dw
