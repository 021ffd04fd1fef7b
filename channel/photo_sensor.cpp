/*
 * Reduces three light planes to one colour per pixel, rebuilds the missing colours and packs the
 * result as bytes. Mosaic and Demosaic both ask BayerColour which colour a pixel holds, so they
 * agree only while pixel (0, 0) keeps its place; cropping a mosaic by an odd offset would swap
 * colours.
 */
#include "channel/photo_sensor.h"

#include <algorithm>
#include <cmath>

#include "channel/random.h"

namespace dw::channel {

Plane Mosaic(const RgbPlanes &light, double noiseLevels, Random &random) {
    const int64_t w = light.channel[0].width, h = light.channel[0].height;
    Plane mosaic(w, h);
    for (int64_t y = 0; y < h; ++y)
        for (int64_t x = 0; x < w; ++x) {
            double value = light.channel[BayerColour(x, y)].At(x, y);
            // With noise off nothing is drawn, so the random stream stays where it was.
            if (noiseLevels > 0) value += noiseLevels * random.Normal();
            /* the sensor clips, before any processing can bring highlights back */
            mosaic.At(x, y) = float(std::clamp(value, 0.0, 255.0));
        }
    return mosaic;
}

RgbPlanes Demosaic(const Plane &mosaic) {
    const int64_t w = mosaic.width, h = mosaic.height;
    RgbPlanes picture;
    for (Plane &p : picture.channel) p = Plane(w, h);
    for (int64_t y = 0; y < h; ++y)
        for (int64_t x = 0; x < w; ++x) {
            const int own = BayerColour(x, y);
            float sum[3] = {0, 0, 0};
            int count[3] = {0, 0, 0};
            // The window is cut at the picture's edges, so border pixels average fewer neighbours.
            for (int64_t ny = std::max<int64_t>(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
                for (int64_t nx = std::max<int64_t>(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
                    if (nx == x && ny == y) continue;
                    const int c = BayerColour(nx, ny);
                    sum[c] += mosaic.At(nx, ny);
                    ++count[c];
                }
            // Inside the picture a red pixel averages 4 greens and 4 blues, a green one 2 reds and
            // 2 blues. A count of 0 arises only in a picture one pixel wide or high.
            for (int c = 0; c < 3; ++c)
                picture.channel[c].At(x, y) = c == own ? mosaic.At(x, y)
                                                       : (count[c] > 0 ? sum[c] / float(count[c]) : 0);
        }
    return picture;
}

std::vector<uint8_t> Interleave(const RgbPlanes &picture) {
    const size_t n = picture.channel[0].values.size();
    std::vector<uint8_t> bytes(3 * n);
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c)
            bytes[3 * i + size_t(c)] = uint8_t(std::lround(std::clamp(picture.channel[c].values[i], 0.0f, 255.0f)));
    return bytes;
}

} // namespace dw::channel
