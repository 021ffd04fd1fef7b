/*
 * Wraps a symbol's payload in a 48-byte header for keeping on disk, and reads it back.
 * PartFileBytes and ParsePartFile are mirror images and must change together; ReadPartFile only
 * loads the bytes and leaves the judging to ParsePartFile. PartFileName and ListPartFiles share
 * the extension, so a file named by the one is found by the other. The payload's own trailer
 * matters only for the name.
 */
#include "document/part_file.h"

#include "document/document_stack.h"
#include "document/part.h"
#include "dotweave/dotweave.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace dw {
namespace {

// The line endings and the first byte above 127 make the comparison fail on a file whose transfer
// converted line ends or dropped the eighth bit.
constexpr uint8_t kMagic[8] = {0x89, 'D', 'W', 'P', '\r', '\n', 0x1A, '\n'};
constexpr uint16_t kVersion = 1;

uint32_t GetLe32(const uint8_t *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

} // namespace

std::vector<uint8_t> PartFileBytes(std::span<const uint8_t> payload) {
    // The vector starts out as zeros, which leaves bytes 10 and 11 at the 0 the reader insists on.
    std::vector<uint8_t> file(kPartFileHeaderBytes);
    std::memcpy(file.data(), kMagic, sizeof kMagic);
    file[8] = uint8_t(kVersion), file[9] = uint8_t(kVersion >> 8);
    const uint32_t length = uint32_t(payload.size());
    for (int k = 0; k < 4; ++k) file[12 + k] = uint8_t(length >> (8 * k));
    const auto hash = WholeHash(payload);
    std::copy(hash.begin(), hash.end(), file.begin() + 16);
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

PartFileFault ParsePartFile(std::span<const uint8_t> file, std::vector<uint8_t> *payload) {
    if (file.size() < kPartFileHeaderBytes || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0)
        return PartFileFault::kNotPartFile;
    if (file[8] != kVersion || file[9] != 0 || file[10] != 0 || file[11] != 0) return PartFileFault::kVersion;
    const uint32_t length = GetLe32(file.data() + 12);
    // The header size was checked above, so the subtraction cannot wrap. A payload of 180 bytes
    // needs a file of exactly 228; one byte more or less is kLength, found before anything is
    // hashed.
    if (length < 1 || length > DW_MAX_PAYLOAD || length != file.size() - kPartFileHeaderBytes)
        return PartFileFault::kLength;
    const std::span<const uint8_t> bytes = file.subspan(kPartFileHeaderBytes);
    const auto hash = WholeHash(bytes);
    if (!std::equal(hash.begin(), hash.end(), file.begin() + 16)) return PartFileFault::kChecksum;
    payload->assign(bytes.begin(), bytes.end());
    return PartFileFault::kNone;
}

const char *PartFileFaultText(PartFileFault fault) {
    switch (fault) {
    case PartFileFault::kNone: return "a part file";
    case PartFileFault::kNotPartFile: return "not a part file";
    case PartFileFault::kVersion: return "a part file of a format this version does not read";
    case PartFileFault::kLength: return "a part file whose length is not what it says (cut short or grown)";
    case PartFileFault::kChecksum: return "a damaged part file (its payload does not match its checksum)";
    }
    // Reached only by a value that is none of the enumerators.
    return "not a part file";
}

std::string PartFileName(std::span<const uint8_t> payload) {
    DocumentPart part;
    // The marker alone does not make a part: a payload whose part trailer contradicts itself gets
    // the "-whole" name below.
    if (IsDocumentPart(payload) && ParsePart(payload, &part) == 1) {
        char number[8];
        // Five digits hold the highest part number, 65,535, and the leading zeros make the order
        // of names the order of numbers: 00009 sorts before 00010.
        std::snprintf(number, sizeof number, "%05u", unsigned(part.number));
        return IdText(part.id) + "-" + number + kPartFileExtension;
    }
    // The name comes from the payload's own hash, so the same payload gets the same name each
    // time.
    const auto hash = WholeHash(payload);
    std::array<uint8_t, 8> id{};
    std::copy_n(hash.begin(), id.size(), id.begin());
    return IdText(id) + "-whole" + kPartFileExtension;
}

bool ListPartFiles(const std::string &path, std::vector<std::string> *files) {
    std::error_code failure;
    if (!std::filesystem::exists(path, failure)) return false;
    // A path that is not a folder is taken whatever its extension; ParsePartFile decides later
    // whether it is a part file.
    if (!std::filesystem::is_directory(path, failure)) return files->push_back(path), true;
    std::vector<std::string> found;
    for (const auto &entry : std::filesystem::directory_iterator(path, failure))
        if (entry.path().extension() == kPartFileExtension) found.push_back(entry.path().string());
    // A directory is read in no particular order. Only this folder's names are sorted, then added
    // behind what *files already holds.
    std::sort(found.begin(), found.end());
    files->insert(files->end(), found.begin(), found.end());
    return true;
}

bool ReadPartFile(const std::string &path, std::vector<uint8_t> *payload, std::string *why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return *why = std::string("cannot be read: ") + std::strerror(errno), false;
    /* one byte past the largest part file is enough to know it is too long */
    std::vector<uint8_t> bytes(kPartFileHeaderBytes + DW_MAX_PAYLOAD + 1);
    in.read(reinterpret_cast<char *>(bytes.data()), std::streamsize(bytes.size()));
    // A file shorter than the buffer sets the end and fail bits, not the bad bit, so this catches
    // real read errors only. A file that fills the buffer goes on to ParsePartFile, where it ends
    // as kLength.
    if (in.bad()) return *why = "cannot be read", false;
    bytes.resize(size_t(in.gcount()));
    const PartFileFault fault = ParsePartFile(bytes, payload);
    if (fault != PartFileFault::kNone) *why = PartFileFaultText(fault);
    return fault == PartFileFault::kNone;
}

} // namespace dw
