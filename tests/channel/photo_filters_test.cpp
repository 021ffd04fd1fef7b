/* The photo's blurs spread a point as their optics say and lose no light; the sharpening
 * overshoots an edge; the sensor rebuilds a flat colour and adds the noise it is asked for. */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "channel/photo_filters.h"
#include "channel/photo_sensor.h"
#include "channel/random.h"

namespace dw::test {
namespace {

using channel::Plane;

/* A 61 x 61 plane, dark but for one bright pixel in the middle. */
Plane Point() {
    Plane p(61, 61);
    p.At(30, 30) = 1000;
    return p;
}

/* The plane's total and its second moments about the middle along (cos a, -sin a) and across it. */
struct Spread {
    double total = 0, along = 0, across = 0, reach = 0;
};

Spread Measure(const Plane &p, double degrees) {
    const double a = degrees * M_PI / 180, ux = std::cos(a), uy = -std::sin(a);
    Spread s;
    for (int64_t y = 0; y < p.height; ++y)
        for (int64_t x = 0; x < p.width; ++x) {
            const double v = p.At(x, y), dx = double(x - 30), dy = double(y - 30);
            const double t = dx * ux + dy * uy, n = -dx * uy + dy * ux;
            s.total += v;
            s.along += v * t * t;
            s.across += v * n * n;
            if (v > 1e-4) s.reach = std::max(s.reach, std::hypot(dx, dy));
        }
    s.along /= s.total;
    s.across /= s.total;
    return s;
}

struct BlurCase {
    const char *name;
    std::function<void(Plane &)> blur;
    double degrees, along, across, tolerance, reach; /* expected second moments, and the farthest light */
};

void PrintTo(const BlurCase &c, std::ostream *os) { *os << c.name; }

class Blurs : public ::testing::TestWithParam<BlurCase> {};

TEST_P(Blurs, SpreadAPointAsTheirOpticsSay) {
    const BlurCase &c = GetParam();
    Plane p = Point();
    c.blur(p);
    const Spread s = Measure(p, c.degrees);
    EXPECT_NEAR(s.total, 1000, 0.01);
    EXPECT_NEAR(s.along, c.along, c.tolerance);
    EXPECT_NEAR(s.across, c.across, c.tolerance);
    EXPECT_LE(s.reach, c.reach);
}

/* A Gaussian has sigma^2 on each axis; a uniform disc of radius r has r^2 / 4; a line of length
 * L has L^2 / 12 along it, and the sharing of its points between pixels adds up to 1/6 on an axis. */
INSTANTIATE_TEST_SUITE_P(
    Kernels, Blurs,
    ::testing::Values(
        BlurCase{"gaussian", [](Plane &p) { channel::GaussianBlur(p, 2.0); }, 0, 4, 4, 0.05, 9},
        BlurCase{"disc", [](Plane &p) { channel::DiscBlur(p, 6.0); }, 0, 9, 9, 0.4, 7},
        BlurCase{"motion_across", [](Plane &p) { channel::MotionBlur(p, 12.0, 0); }, 0, 12.2, 0, 0.6, 7},
        BlurCase{"motion_slanted", [](Plane &p) { channel::MotionBlur(p, 12.0, 30); }, 30, 12.2, 0.15, 0.6, 8}),
    [](const ::testing::TestParamInfo<BlurCase> &info) { return std::string(info.param.name); });

TEST(Sharpen, OvershootsBothSidesOfAnEdgeAndLeavesFlatAreas) {
    Plane p(40, 8);
    for (int64_t y = 0; y < p.height; ++y)
        for (int64_t x = 20; x < p.width; ++x) p.At(x, y) = 200;
    channel::Sharpen(p, 1.0, 1.0);
    EXPECT_LT(p.At(19, 4), -10);
    EXPECT_GT(p.At(20, 4), 210);
    EXPECT_NEAR(p.At(2, 4), 0, 1e-3);
    EXPECT_NEAR(p.At(37, 4), 200, 1e-3);
}

TEST(Sensor, RebuildsAFlatColourAndAddsTheNoiseAskedFor) {
    channel::RgbPlanes light;
    const float colour[3] = {180, 120, 60};
    for (int c = 0; c < 3; ++c) {
        light.channel[c] = Plane(64, 48);
        for (float &v : light.channel[c].values) v = colour[c];
    }
    channel::Random random(1);
    const channel::RgbPlanes clean = channel::Demosaic(channel::Mosaic(light, 0, random));
    for (int c = 0; c < 3; ++c)
        for (float v : clean.channel[c].values) ASSERT_FLOAT_EQ(v, colour[c]);

    const Plane noisy = channel::Mosaic(light, 8, random);
    double sum = 0, squares = 0;
    for (int64_t y = 0; y < noisy.height; ++y)
        for (int64_t x = 0; x < noisy.width; ++x) {
            const double d = noisy.At(x, y) - colour[channel::BayerColour(x, y)];
            sum += d;
            squares += d * d;
        }
    const double n = double(noisy.values.size());
    EXPECT_NEAR(sum / n, 0, 0.5);
    EXPECT_NEAR(std::sqrt(squares / n), 8, 0.4);
}

} // namespace
} // namespace dw::test
