/*
 * Tells an image file's format from its first eight bytes at most, testing each signature only
 * when enough bytes were got; whatever matches none is kOther.
 */
#include <cstring>

#include "imaging/format_loaders.h"

namespace dw {

FileFormat SniffFormat(ImageBytes &bytes) {
    uint8_t head[8] = {};
    const size_t got = bytes.Peek(head, sizeof head);
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got >= 8 && std::memcmp(head, kPng, 8) == 0) return FileFormat::kPng;
    // The byte order mark decides where the 42 stands: II needs 42, 0 and MM needs 0, 42.
    if (got >= 4 && ((head[0] == 'I' && head[1] == 'I' && head[2] == 42 && head[3] == 0) ||
                     (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && head[3] == 42)))
        return FileFormat::kTiff;
    if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return FileFormat::kJpeg;
    if (got >= 2 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6') return FileFormat::kPnm;
    if (got >= 5 && std::memcmp(head, "%PDF-", 5) == 0) return FileFormat::kPdf;
    return FileFormat::kOther;
}

} // namespace dw
