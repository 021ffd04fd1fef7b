/* What reaches the lens: the printed sheet and the desk around it under the room's light,
 * each pixel the mean of a grid of points inside it. */
#ifndef DW_CHANNEL_PHOTO_SCENE_H
#define DW_CHANNEL_PHOTO_SCENE_H

#include <cstdint>
#include <vector>

#include "channel/photo_camera.h"
#include "channel/photo_planes.h"

namespace dw::channel {

class Random;

/* The printed page as grey levels in full light, one value per printer dot. */
struct PrintedSheet {
    std::vector<float> levels;
    int64_t width = 0, height = 0;
    double left = 0, top = 0; /* the page's top left corner in sheet coordinates */
};

struct SceneLight {
    double gains[3] = {1, 1, 1};         /* the light's colour */
    double falloff = 1;                  /* the light on the far side of the sheet */
    double falloffDirection[2] = {1, 0}; /* towards the far side, in sheet coordinates */
    double glareCentre[2] = {0, 0};      /* in sheet coordinates */
    double glareSigma = 0;               /* 0: no glare */
    double glareLevel = 0;               /* added at the spot's centre, 8-bit levels */
    double vignetting = 0;               /* light lost at the image corners */
};

/* Red, green and blue gains of a light of that colour temperature, the largest 1. */
void KelvinGains(double kelvin, double gains[3]);

/* The desk's look (a wood grain from the seed) and the light, rendered with `samples` x
 * `samples` points a pixel. */
RgbPlanes RenderScene(const PhotoCamera &camera, const PrintedSheet &sheet, const SceneLight &light, int samples,
                      Random &random);

} // namespace dw::channel

#endif
