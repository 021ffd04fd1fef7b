/* Whether a read enlarges the image first: only for characters under 24 pixels, and only
 * when memory for the enlarged copy can be had; otherwise an 8-bit image is sampled in
 * enlarged coordinates instead. */
#include "reader/reader_call.h"

#include <cstdlib>

namespace dw {

bool Reader::Probe(size_t bytes) const {
    if (services_.probe) return services_.probe(bytes);
    void *block = std::malloc(bytes);
    std::free(block);
    return block != nullptr;
}

int Reader::NormaliseCode() const {
    const int64_t p = (int64_t{frame_.tr.x} - frame_.tl.x) / request_->charsPerLine;
    if (p >= 24) return kAsIs;
    if (page_.bitsPerPixel == 1)
        return Probe(size_t{page_.bytesPerLine} * page_.height * 5 / 2) ? kMonoThreeHalves : kAsIs;
    const int64_t area = CropArea(frame_);
    const int64_t factor = p <= 20 ? 3 : 2;
    if (area < 0 || !Probe(size_t(area) * size_t(factor))) return kVirtual;
    return p <= 20 ? kGreyThreeHalves : kGreyFiveFourths;
}

/* Small characters are enlarged; the enlarged image replaces the caller's and the frame
 * is located again on it, also when candidates of the caller's image were shared. */
int32_t Reader::NormaliseImage(int code) {
    if (code == kVirtual) virtualEnlargement_ = true;
    if (code < kGreyFiveFourths || Normalise(code, page_, frame_, &enlarged_) != 1) return 1;
    if (hasGiven_) given_ = CarryIntoEnlargement(given_, code, CropAround(frame_, page_.width, page_.height));
    sharedCount_ = -1; /* the copy's frames are its own */
    page_ = enlarged_.view;
    request_->image = page_.pixels;
    request_->bytesPerLine = uint16_t(page_.bytesPerLine);
    request_->width = uint16_t(page_.width);
    request_->height = uint16_t(page_.height);
    return FrameStep();
}

} // namespace dw
