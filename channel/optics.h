/* What the scanner's optics, sensor and file format add to the sampled page. */
#ifndef DW_CHANNEL_OPTICS_H
#define DW_CHANNEL_OPTICS_H

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/page_image.h"

namespace dw::channel {

class Random;

/* Gaussian blur of a grey float image (GraphicsMagick's), sigma in pixels. */
void Blur(std::vector<float> &grey, int64_t width, int64_t height, double sigma);

/* Adds Gaussian sensor noise and rounds to an 8-bit page. */
PageImage Digitise(const std::vector<float> &grey, int64_t width, int64_t height, double noiseSigma, Random &random);

/* Passes an 8-bit page through a JPEG file of the given quality. */
bool JpegRoundTrip(PageImage &page, int quality, std::string *error);

} // namespace dw::channel

#endif
