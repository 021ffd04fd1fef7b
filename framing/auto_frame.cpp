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
    page_ = FullPage{image, width, height, bytesPerLine, pixelType};
    pageMaxDimension_ = std::max<int32_t>(page_.Width(), height);
    const int reduction = pixelType != 1 && pixelType != 8 ? 1
                          : firstReduction_ > 0            ? firstReduction_
                                                           : ReductionFor(width, height);
    /* A symbol too small for one reduced copy is looked for on the next, twice as large,
     * and last on the page itself; so are the symbols of a page where a frame of the copy
     * was not found on the page or texture was left that no frame covers, since the copy
     * may have lost part of a symbol, or merged or lost a whole one. */
    for (int r = reduction; r > 1; r /= 2) {
        const int32_t reduced = SearchAt(r, 1);
        if (candidateCount_ != 0 && !pageSearchNeeded_) {
            *count = int16_t(candidateCount_);
            return reduced;
        }
    }
    int32_t result = SearchAt(1, 1);
    if (workObtained_ && candidateCount_ == 0 && !leafAnalysed_ && (pixelType == 1 || pixelType == 8) &&
        EnlargedWhenNothingFound(width, height)) {
        const int32_t enlarged = SearchAt(1, 2);
        if (candidateCount_ != 0) result = enlarged;
        workObtained_ = true; /* the page's own search had its working image */
    }
    if (workObtained_) *count = int16_t(candidateCount_); /* else left untouched */
    return result;
}

int32_t Framer::SearchAt(int reduction, int enlargement) {
    reduction_ = reduction;
    enlargement_ = enlargement;
    candidateCount_ = 0;
    pendingThreshold_ = -1;
    pageSearchNeeded_ = false;
    leafAnalysed_ = false;
    const int32_t width = page_.Width() * enlargement / reduction, height = page_.height * enlargement / reduction;
    workObtained_ = width <= 65535 && height <= 65535 && work_.Obtain(uint16_t(width), uint16_t(height), budget_);
    if (!workObtained_) return DW_ERR_FRAMER_MEMORY;
    Convert(128); /* grey 128 is ink, 129 light */

    const int32_t setUp = SetUp() ? DW_OK : DW_ERR_FRAMER_MEMORY;
    /* without the cell map there is nothing to search, and that is not reported; nor is
     * there in a working image too small for a region that is analysed */
    if (setUp == DW_OK && MapCanHoldLeaf(work_.Width() / kCell, work_.Height() / kCell) &&
        map_.Build(work_, budget_)) {
        Search();
        if (reduction > 1 && TextureUnexplained()) pageSearchNeeded_ = true;
    }
    map_.Release();
    edges_.Release();
    fine_.Release();
    proj_.columns.Release();
    proj_.rows.Release();
    work_.Release();
    return candidateCount_ != 0 ? DW_OK : setUp;
}

bool Framer::SetUp() {
    maxDimension_ = std::max(work_.Width(), work_.Height());
    profileCount_ = maxDimension_ / kCell;
    return proj_.columns.Obtain(size_t(profileCount_) + 4, budget_) &&
           proj_.rows.Obtain(size_t(profileCount_) + 4, budget_) && edges_.Obtain(size_t(maxDimension_), budget_) &&
           (reduction_ == 1 || fine_.Obtain(size_t(pageMaxDimension_), budget_));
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
