#include "channel/photo_camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dw::channel {

namespace {

constexpr double kRadians = std::numbers::pi / 180;
/* Points along each edge of the symbol when its extent in the picture is measured. */
constexpr int kEdgeSamples = 32;

void Multiply(const double a[3][3], const double b[3][3], double out[3][3]) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
}

/* Rodrigues' rotation by `angle` about the unit axis (ax, ay, 0) in the sheet's plane. */
void AxisRotation(double ax, double ay, double angle, double out[3][3]) {
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    const double r[3][3] = {{c + t * ax * ax, t * ax * ay, s * ay},
                            {t * ax * ay, c + t * ay * ay, -s * ax},
                            {-s * ay, s * ax, c}};
    std::copy(&r[0][0], &r[0][0] + 9, &out[0][0]);
}

} // namespace

PhotoCamera::PhotoCamera(const CameraPose &pose) {
    const double side = std::max(pose.symbolWidth, pose.symbolHeight);
    const double distance = pose.distance * side;
    /* A dot at the centre of a frontal view spans dotPixels pixels. */
    focal_ = pose.dotPixels * distance;
    double tilt[3][3], spin[3][3];
    const double axis = pose.tiltAxisDegrees * kRadians, roll = pose.rotationDegrees * kRadians;
    AxisRotation(std::cos(axis), std::sin(axis), pose.tiltDegrees * kRadians, tilt);
    const double z[3][3] = {{std::cos(roll), -std::sin(roll), 0}, {std::sin(roll), std::cos(roll), 0}, {0, 0, 1}};
    std::copy(&z[0][0], &z[0][0] + 9, &spin[0][0]);
    Multiply(tilt, spin, rot_);
    /* The optical axis passes through the symbol's centre. */
    for (int i = 0; i < 3; ++i) centre_[i] = -distance * rot_[i][2];
    if (pose.curl > 0) {
        const double s = pose.symbolWidth / 2, h = pose.curl * pose.symbolWidth;
        radius_ = (s * s + h * h) / (2 * h);
    }

    double extentX = 0, extentY = 0;
    for (int edge = 0; edge < 4; ++edge)
        for (int i = 0; i <= kEdgeSamples; ++i) {
            const double f = double(i) / kEdgeSamples - 0.5;
            const double u = edge < 2 ? f * pose.symbolWidth : (edge == 2 ? -0.5 : 0.5) * pose.symbolWidth;
            const double v = edge < 2 ? (edge == 0 ? -0.5 : 0.5) * pose.symbolHeight : f * pose.symbolHeight;
            double p[3], xn, yn;
            Surface(u, v, p);
            /* nearer than a tenth of the distance the view is no photo of the symbol */
            const double depth = Project(p, &xn, &yn);
            sees_ = sees_ && depth > 0.1 * distance;
            extentX = std::max(extentX, std::fabs(xn));
            extentY = std::max(extentY, std::fabs(yn));
        }
    width_ = 2 * int64_t(std::ceil(extentX * focal_ * (1 + pose.frame)));
    height_ = 2 * int64_t(std::ceil(extentY * focal_ * (1 + pose.frame)));
    cornerNorm_ = std::hypot(double(width_), double(height_)) / (2 * focal_);
    k_ = -pose.barrel;
}

void PhotoCamera::Surface(double u, double v, double p[3]) const {
    if (radius_ == 0) {
        p[0] = u, p[1] = v, p[2] = 0;
        return;
    }
    /* The sheet touches the desk along the symbol's vertical centre line and bends up around it. */
    p[0] = radius_ * std::sin(u / radius_);
    p[1] = v;
    p[2] = -radius_ * (1 - std::cos(u / radius_));
}

double PhotoCamera::Project(const double p[3], double *xn, double *yn) const {
    double c[3] = {};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) c[j] += rot_[i][j] * (p[i] - centre_[i]);
    *xn = c[0] / c[2];
    *yn = c[1] / c[2];
    return c[2];
}

void PhotoCamera::Forward(double u, double v, double *x, double *y) const {
    double p[3], xn, yn;
    Surface(u, v, p);
    Project(p, &xn, &yn);
    const double r = std::hypot(xn, yn) / cornerNorm_, scale = 1 + k_ * r * r;
    *x = 0.5 * double(width_) + focal_ * xn * scale;
    *y = 0.5 * double(height_) + focal_ * yn * scale;
}

double PhotoCamera::Undistort(double rd) const {
    /* Newton on r (1 + k r^2) = rd, in units of the corner's radius. */
    const double target = rd / cornerNorm_;
    double r = target;
    for (int i = 0; i < 6; ++i) r -= (r * (1 + k_ * r * r) - target) / (1 + 3 * k_ * r * r);
    return r * cornerNorm_;
}

bool PhotoCamera::Inverse(double x, double y, double *u, double *v) const {
    double xn = (x - 0.5 * double(width_)) / focal_, yn = (y - 0.5 * double(height_)) / focal_;
    const double rd = std::hypot(xn, yn);
    if (k_ != 0 && rd > 0) {
        const double scale = Undistort(rd) / rd;
        xn *= scale;
        yn *= scale;
    }
    double d[3];
    for (int i = 0; i < 3; ++i) d[i] = rot_[i][0] * xn + rot_[i][1] * yn + rot_[i][2];
    if (radius_ > 0) {
        /* The far crossing of the curl's cylinder (axis along v, at height radius_): the near
         * one lies on its upper half, where there is no paper. */
        const double ox = centre_[0], oz = centre_[2] + radius_;
        const double a = d[0] * d[0] + d[2] * d[2], b = 2 * (ox * d[0] + oz * d[2]);
        const double c = ox * ox + oz * oz - radius_ * radius_, disc = b * b - 4 * a * c;
        if (a > 0 && disc >= 0) {
            const double t = (-b + std::sqrt(disc)) / (2 * a);
            const double px = ox + t * d[0], pz = oz + t * d[2];
            if (t > 0 && pz > 0) {
                *u = radius_ * std::atan2(px, pz);
                *v = centre_[1] + t * d[1];
                return true;
            }
        }
    }
    if (!(d[2] > 0)) return false;
    const double t = -centre_[2] / d[2];
    *u = centre_[0] + t * d[0];
    *v = centre_[1] + t * d[1];
    return true;
}

double PhotoCamera::Radius(double x, double y) const {
    return std::hypot(x - 0.5 * double(width_), y - 0.5 * double(height_)) /
           std::hypot(0.5 * double(width_), 0.5 * double(height_));
}

} // namespace dw::channel
