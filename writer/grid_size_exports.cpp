/* The writer's three size queries; they keep no state and may run on several threads. */
#include "dotweave/writer.h"
#include "writer/geometry.h"

extern "C" {

// Either output pointer may be null, since ComputeGeometry skips an absent one. The codeword
// structure is dropped, but the record's geometry fields are updated.
DW_API int32_t GetGridParam(GridParams *params, uint16_t *bitmapWidth, uint16_t *bitmapHeight) {
    if (!params) return DW_ERR_BAD_REQUEST;
    dw::EccParams ecc;
    return dw::ComputeGeometry(params, &ecc, bitmapWidth, bitmapHeight);
}

// Gives the framed size in 1/100 inch, truncated: a 608-pixel bitmap at 300 dpi gives 580 * 100 /
// 300 = 193.
DW_API int32_t GetGridSize(GridParams *params, uint16_t *width, uint16_t *height) {
    if (!params || !width || !height) return DW_ERR_BAD_REQUEST;
    uint16_t bitmapWidth = 0, bitmapHeight = 0;
    const int32_t result = GetGridParam(params, &bitmapWidth, &bitmapHeight);
    /* The 28 drops the white margins and keeps the 2-pixel frame on each side. */
    *width = params->printResolutionX
                 ? static_cast<uint16_t>((int32_t(bitmapWidth) - 28) * 100 / params->printResolutionX)
                 : 0;
    *height = params->printResolutionY
                  ? static_cast<uint16_t>((int32_t(bitmapHeight) - 28) * 100 / params->printResolutionY)
                  : 0;
    return result;
}

// Bisects on dataLength using the caller's record for the trials, so two threads must not share
// one record. The geometry fields keep what the trials wrote.
DW_API int32_t GetDataLength(GridParams *params, int32_t *maxLength) {
    if (!params || !maxLength) return DW_ERR_BAD_REQUEST;
    const uint32_t savedFlags = params->flags, savedLength = params->dataLength;
    // Makes a requested height bind together with a requested width, so lines cannot grow to fit a
    // longer trial.
    params->flags = DW_FLAG_HEIGHT_FIXED;
    *maxLength = 0;
    // The maximum is tried first; if it fits, low equals high and the loop ends after one pass.
    uint32_t low = 0, high = DW_MAX_PAYLOAD, trial = DW_MAX_PAYLOAD;
    do {
        params->dataLength = trial;
        uint16_t w, h;
        if (GetGridParam(params, &w, &h) == DW_OK)
            low = trial;
        else
            high = trial;
        // On exit high is at most low + 1, so this rounds down to low.
        trial = (low + high) / 2;
    } while (high - low > 1);
    params->flags = savedFlags;
    params->dataLength = savedLength;
    *maxLength = static_cast<int32_t>(trial) - 40;
    return DW_OK;
}

} /* extern "C" */
