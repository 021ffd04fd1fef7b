/*
 * Renders what a camera sees as three float colour planes by tracing pixels back to the plane of
 * the sheet. RenderScene goes down the image row by row: CornerRow maps pixel corners through the
 * camera, and RenderRow interpolates sample points between four corners, averages paper levels and
 * desk grain over them, then applies light, glare and gains once per pixel. Paper, grain, falloff
 * and glare share the sheet's coordinates; the camera supplies only corners and an image radius.
 * KelvinGains works apart from this and turns a colour temperature into channel gains.
 */
#include "channel/photo_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "channel/random.h"

namespace dw::channel {

namespace {

/* A wooden desk in full light: brown, with two grains of random direction and pitch. */
struct Desk {
    double colour[3] = {120, 88, 62};
    double direction[2][2] = {}, pitch[2] = {}, phase[2] = {};

    // Takes six draws in a fixed order: angle, pitch and phase of one grain, then of the other.
    // Reordering them changes the desk a seed gives.
    explicit Desk(Random &random) {
        for (int g = 0; g < 2; ++g) {
            // Half a turn covers all stripe directions, since turning a sine wave by pi only
            // changes its phase.
            const double a = random.Uniform(0, std::numbers::pi);
            direction[g][0] = std::cos(a);
            direction[g][1] = std::sin(a);
            pitch[g] = random.Uniform(40, 400); /* printer dots */
            phase[g] = random.Uniform(0, 2 * std::numbers::pi);
        }
    }
    // A factor around 1: the two amplitudes, 0.08 and 0.04, keep it within 0.88 to 1.12.
    double Grain(double u, double v) const {
        double g = 1;
        for (int k = 0; k < 2; ++k)
            g += (k == 0 ? 0.08 : 0.04) *
                 std::sin(2 * std::numbers::pi * (u * direction[k][0] + v * direction[k][1]) / pitch[k] + phase[k]);
        return g;
    }
};

/* The sheet's level at (u, v), bilinear between dot centres; false off the paper. */
bool SheetLevel(const PrintedSheet &sheet, double u, double v, float *level) {
    // Dot i has its centre at i + 0.5, so after the shift whole numbers fall on centres: with left
    // 0, u = 2.75 gives x = 2.25, a quarter of the way from dot 2 to dot 3.
    const double x = u - sheet.left - 0.5, y = v - sheet.top - 0.5;
    // Written as a negated test so that NaN also counts as off the paper; it also bounds x and y
    // before the integer casts.
    if (!(x >= -0.5 && y >= -0.5 && x < double(sheet.width) - 0.5 && y < double(sheet.height) - 0.5)) return false;
    // In the outer half of an edge dot, floor gives -1 or the right neighbour does not exist; the
    // clamps then repeat the edge dot, so its level reaches the rim of the paper.
    const int64_t x0 = std::clamp<int64_t>(int64_t(std::floor(x)), 0, sheet.width - 1);
    const int64_t y0 = std::clamp<int64_t>(int64_t(std::floor(y)), 0, sheet.height - 1);
    const int64_t x1 = std::min(x0 + 1, sheet.width - 1), y1 = std::min(y0 + 1, sheet.height - 1);
    const float fx = float(std::clamp(x - double(x0), 0.0, 1.0)), fy = float(std::clamp(y - double(y0), 0.0, 1.0));
    const float *row0 = &sheet.levels[size_t(y0 * sheet.width)], *row1 = &sheet.levels[size_t(y1 * sheet.width)];
    const float top = row0[x0] + fx * (row0[x1] - row0[x0]), bottom = row1[x0] + fx * (row1[x1] - row1[x0]);
    *level = top + fy * (bottom - top);
    return true;
}

/* The light falling on sheet point (u, v) and seen at image radius r, apart from its colour. */
double Illumination(const PrintedSheet &sheet, const SceneLight &light, double u, double v, double r) {
    /* from 1 on the near edge of the paper to `falloff` on the far one */
    const double *d = light.falloffDirection;
    // The paper's extent along the falloff direction, which makes t run from 0 at the nearest
    // corner to 1 at the farthest.
    const double span = std::fabs(d[0]) * double(sheet.width) + std::fabs(d[1]) * double(sheet.height);
    const double centre = (sheet.left + 0.5 * double(sheet.width)) * d[0] +
                          (sheet.top + 0.5 * double(sheet.height)) * d[1];
    // The trend goes on for half a span beyond the paper and then holds, so very distant desk
    // points still get a bounded value. With falloff 0.6, the centre has t = 0.5 and light 0.8.
    const double t = std::clamp(((u * d[0] + v * d[1]) - centre) / span + 0.5, -0.5, 1.5);
    // The floor of 0.05 matters for strong falloff: 0.3 at t = 1.5 would otherwise give -0.05.
    return std::max(0.05, 1 - (1 - light.falloff) * t) * (1 - light.vignetting * r * r);
}

double Glare(const SceneLight &light, double u, double v) {
    if (light.glareSigma <= 0) return 0;
    const double du = u - light.glareCentre[0], dv = v - light.glareCentre[1];
    return light.glareLevel * std::exp(-(du * du + dv * dv) / (2 * light.glareSigma * light.glareSigma));
}

/* One row of pixels from the sheet points seen at its top and bottom pixel corners. */
void RenderRow(const PhotoCamera &camera, const PrintedSheet &sheet, const SceneLight &light, const Desk &desk,
               int samples, int64_t y, const std::vector<double> &top, const std::vector<double> &bottom,
               RgbPlanes &out) {
    for (int64_t x = 0; x < camera.Width(); ++x) {
        // Corners are stored as (u, v) pairs, hence the step of 2: a is top left, b top right, c
        // bottom left, d bottom right.
        const double *a = &top[size_t(2 * x)], *b = &top[size_t(2 * x + 2)];
        const double *c = &bottom[size_t(2 * x)], *d = &bottom[size_t(2 * x + 2)];
        double paper = 0, desked = 0;
        int onDesk = 0;
        for (int j = 0; j < samples; ++j)
            for (int i = 0; i < samples; ++i) {
                // Samples sit at the centres of equal cells: two per side lie at 0.25 and 0.75.
                const double fx = (i + 0.5) / samples, fy = (j + 0.5) / samples;
                const double u = (1 - fy) * ((1 - fx) * a[0] + fx * b[0]) + fy * ((1 - fx) * c[0] + fx * d[0]);
                const double v = (1 - fy) * ((1 - fx) * a[1] + fx * b[1]) + fy * ((1 - fx) * c[1] + fx * d[1]);
                float level = 0;
                if (SheetLevel(sheet, u, v, &level))
                    paper += level;
                else {
                    desked += desk.Grain(u, v);
                    ++onDesk;
                }
            }
        const double n = double(samples) * samples;
        // Light varies slowly across a pixel, so one evaluation at the mean of the corners serves
        // all its samples.
        const double u = (a[0] + b[0] + c[0] + d[0]) / 4, v = (a[1] + b[1] + c[1] + d[1]) / 4;
        const double lit = Illumination(sheet, light, u, v, camera.Radius(double(x) + 0.5, double(y) + 0.5));
        // Weighted by the share of samples on paper: 4 of 16 on the desk leave three quarters of
        // the glare.
        const double glare = Glare(light, u, v) * (n - onDesk) / n; /* the desk is matt */
        for (int k = 0; k < 3; ++k)
            out.channel[k].At(x, y) = float(light.gains[k] * (lit * (paper + desked * desk.colour[k]) / n + glare));
    }
}

/* The sheet points seen at the corners of pixel row y, (u, v) pairs. */
void CornerRow(const PhotoCamera &camera, int64_t y, std::vector<double> &row) {
    // One corner more than there are pixels, as the last pixel needs its right edge.
    for (int64_t x = 0; x <= camera.Width(); ++x) {
        double u = NAN, v = NAN;
        // A huge finite point fails SheetLevel's range test, yet keeps the light and glare sums
        // free of NaN.
        if (!camera.Inverse(double(x), double(y), &u, &v)) u = v = 1e12; /* beyond the horizon: desk */
        row[size_t(2 * x)] = u;
        row[size_t(2 * x + 1)] = v;
    }
}

} // namespace

void KelvinGains(double kelvin, double gains[3]) {
    /* A fit to the colour of a black body in sRGB, in hundreds of kelvin. */
    auto rgb = [](double k, double out[3]) {
        const double t = std::clamp(k, 1000.0, 40000.0) / 100;
        out[0] = t <= 66 ? 255 : 329.698727446 * std::pow(t - 60, -0.1332047592);
        out[1] = t <= 66 ? 99.4708025861 * std::log(t) - 161.1195681661
                         : 288.1221695283 * std::pow(t - 60, -0.0755148492);
        out[2] = t >= 66 ? 255 : (t <= 19 ? 0 : 138.5177312231 * std::log(t - 10) - 305.0447927307);
    };
    double white[3], c[3];
    // Dividing by the fit's own value at 6500 K makes that temperature neutral, with all gains
    // exactly 1.
    rgb(6500, white);
    rgb(kelvin, c);
    // Just above 1900 K the blue fit dips slightly below zero, which must not become a negative
    // gain.
    for (int k = 0; k < 3; ++k) gains[k] = std::max(0.0, c[k] / white[k]);
    const double top = std::max({gains[0], gains[1], gains[2]});
    for (int k = 0; k < 3; ++k) gains[k] /= top;
}

RgbPlanes RenderScene(const PhotoCamera &camera, const PrintedSheet &sheet, const SceneLight &light, int samples,
                      Random &random) {
    // The only random draws of the render, so the desk depends neither on the image size nor on
    // the number of samples.
    const Desk desk(random);
    RgbPlanes out;
    for (Plane &p : out.channel) p = Plane(camera.Width(), camera.Height());
    std::vector<double> top(size_t(2 * (camera.Width() + 1))), bottom(top.size());
    CornerRow(camera, 0, top);
    for (int64_t y = 0; y < camera.Height(); ++y) {
        CornerRow(camera, y + 1, bottom);
        RenderRow(camera, sheet, light, desk, samples, y, top, bottom, out);
        // The lower corners of this row are the upper corners of the next, so each corner row is
        // computed once.
        std::swap(top, bottom);
    }
    return out;
}

} // namespace dw::channel
