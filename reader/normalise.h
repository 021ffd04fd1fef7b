#pragma once
#include "dotweave/framing.h"
#include "dotweave/reader.h"
#include "reader/page_view.h"

#include <cstdint>
#include <vector>

namespace dw {

/* An image the read made (an enlargement) and owns until it ends. */
struct OwnedImage {
    std::vector<uint8_t> pixels;
    PageView view;
};

/* Normalisation codes: 0 read as it is, 1 sample in 3/2-enlarged coordinates, 2 and 3
 * resample an 8-bit crop by 5/4 and 3/2, 4 enlarge a 1-bit image by 3/2. */
enum NormaliseCode { kAsIs = 0, kVirtual = 1, kGreyFiveFourths = 2, kGreyThreeHalves = 3, kMonoThreeHalves = 4 };

/* The region around the frame that the 8-bit enlargements resample; right and bottom
 * exclusive. */
struct CropRegion {
    int64_t top, left, bottom, right;
};
CropRegion CropAround(const ReadFrame &frame, uint32_t width, uint32_t height);
/* The crop's area before it is limited to the image, for the memory probe. */
int64_t CropArea(const ReadFrame &frame);

/* The enlargement steps: 1, -1 (no input pixels), -2 (output not obtained or larger than
 * 65535 pixels either way) or 0 (an 8-bit pass given another depth). */
int32_t EnlargeMono(const PageView &in, OwnedImage *out);
int32_t EnlargeGreyRows(const PageView &in, const CropRegion &crop, int ratio, OwnedImage *out);
int32_t EnlargeGreyColumns(const PageView &in, int ratio, OwnedImage *out);

/* A frame of the image in the copy that Normalise makes of it with this code and crop. */
FrameCorners CarryIntoEnlargement(FrameCorners frame, int code, const CropRegion &crop);

/* Runs the enlargement of code 2, 3 or 4; 1 when *out holds the new image. */
int32_t Normalise(int code, const PageView &in, const ReadFrame &frame, OwnedImage *out);

} // namespace dw
