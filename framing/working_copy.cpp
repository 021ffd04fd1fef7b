/* The working image at the scale of the search: the page reduced, as it is, or enlarged,
 * thresholded at a grey level (1-bit pages come as they are). */
#include "framing/framer.h"

namespace dw {

void Framer::Convert(uint8_t threshold) {
    workThreshold_ = threshold;
    if (pixelType_ == 1 && enlargement_ > 1)
        work_.ConvertBitsEnlarged(image_, bytesPerLine_);
    else if (pixelType_ == 1 && reduction_ > 1)
        work_.ConvertBitsReduced(image_, bytesPerLine_, reduction_);
    else if (pixelType_ == 1)
        work_.ConvertBits(image_, bytesPerLine_);
    else if (pixelType_ != 8)
        work_.Clear();
    else if (enlargement_ > 1)
        work_.ConvertGreyEnlarged(image_, bytesPerLine_, threshold);
    else if (reduction_ > 1)
        work_.ConvertGreyReduced(image_, bytesPerLine_, reduction_, threshold);
    else
        work_.ConvertGrey(image_, bytesPerLine_, threshold);
}

void Framer::ThresholdAgain() {
    if (pendingThreshold_ < 0) return;
    Convert(uint8_t(pendingThreshold_));
    pendingThreshold_ = -1;
}

} // namespace dw
