/* AutoFrame: the library's one export, and the order of the steps of one call. */
#include "dotweave/framing.h"

#include "framing/framer.h"

#include <algorithm>

namespace dw {

int32_t Framer::Run(const uint8_t *image, uint16_t width, uint16_t height, uint16_t bytesPerLine, uint16_t pixelType,
                    FrameCorners *candidates, int16_t *count) {
    image_ = image;
    bytesPerLine_ = bytesPerLine;
    pixelType_ = pixelType;
    out_ = candidates;
    candidateCount_ = 0;
    if (!work_.Obtain(width, height, budget_)) return DW_ERR_FRAMER_MEMORY; /* count left untouched */
    if (pixelType == 1)
        work_.ConvertBits(image, bytesPerLine);
    else if (pixelType == 8)
        work_.ConvertGrey(image, bytesPerLine, 128); /* grey 128 is ink, 129 light */
    else
        work_.Clear();

    const int32_t setUp = SetUp() ? DW_OK : DW_ERR_FRAMER_MEMORY;
    if (setUp == DW_OK) {
        candidateCount_ = 0;
        /* without the cell map there is nothing to search, and that is not reported */
        if (map_.Build(work_, budget_)) Search();
    }
    map_.Release();
    edges_.Release();
    proj_.columns.Release();
    proj_.rows.Release();
    work_.Release();
    *count = int16_t(candidateCount_);
    return candidateCount_ != 0 ? DW_OK : setUp;
}

bool Framer::SetUp() {
    maxDimension_ = std::max(work_.Width(), work_.Height());
    profileCount_ = maxDimension_ / kCell;
    return proj_.columns.Obtain(size_t(profileCount_) + 4, budget_) &&
           proj_.rows.Obtain(size_t(profileCount_) + 4, budget_) && edges_.Obtain(size_t(maxDimension_), budget_);
}

} // namespace dw

extern "C" DW_API int32_t AutoFrame(const uint8_t *image, int32_t width, int32_t height, int32_t bytesPerLine,
                                    int32_t pixelType, FrameCorners *candidates, int16_t *count) {
    const uint16_t type = uint16_t(pixelType); /* only the low 16 bits of the geometry count */
    if (candidates == nullptr || count == nullptr || (image == nullptr && (type == 1 || type == 8)))
        return DW_ERR_BAD_REQUEST;
    try {
        dw::Framer framer;
        return framer.Run(image, uint16_t(width), uint16_t(height), uint16_t(bytesPerLine), type, candidates, count);
    } catch (...) {
        return DW_ERR_FRAMER_MEMORY;
    }
}
