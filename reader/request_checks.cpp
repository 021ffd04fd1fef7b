/* The checks a request passes before any image work, in their order. */
#include "reader/reader_call.h"

namespace dw {

int32_t Reader::CheckRequest() const { return CheckReadRequest(*request_); }

int32_t CheckReadRequest(const ReadParams &r) {
    if (r.charsPerLine != 0 && (r.charsPerLine < 4 || r.charsPerLine > 84)) return DW_ERR_BAD_REQUEST;
    if (r.bitsPerPixel != 1 && r.bitsPerPixel != 8) return DW_ERR_BAD_REQUEST;
    /* Rows are read up to their width: a shorter pitch would read past the image. */
    const uint32_t rowBytes = r.bitsPerPixel == 1 ? (r.width + 7u) / 8 : r.width;
    if (r.bytesPerLine < rowBytes) return DW_ERR_BAD_REQUEST;
    /* The sizes are the caller's word: the image is bytesPerLine x height bytes at image,
     * and outputCapacity (at least 65,280) bytes are writable at output. */
    if (!r.image) return DW_ERR_IMAGE;
    if (!r.output || (r.outputCapacity != 0 && r.outputCapacity < DW_MIN_OUTPUT)) return DW_ERR_BAD_REQUEST;
    return 1;
}

} // namespace dw
