/* The photo's geometry: a pinhole camera over a sheet that may curl, with radial lens
 * distortion. Sheet coordinates (u, v) are printer dots from the symbol's centre, u to
 * the right along the print rows and v down; image coordinates are pixels from the
 * picture's top left corner. */
#ifndef DW_CHANNEL_PHOTO_CAMERA_H
#define DW_CHANNEL_PHOTO_CAMERA_H

#include <cstdint>

namespace dw::channel {

struct CameraPose {
    double symbolWidth = 0, symbolHeight = 0; /* in printer dots */
    double dotPixels = 0.5;                   /* image pixels per dot, frontal, at the symbol's centre */
    double distance = 1.5;                    /* in multiples of the symbol's longer side */
    double tiltDegrees = 0, tiltAxisDegrees = 0, rotationDegrees = 0;
    double frame = 0.4; /* room around the symbol, a fraction of its extent from the optical axis */
    double barrel = 0;  /* > 0 barrel, < 0 pincushion: the scale lost at the image corner */
    double curl = 0;    /* lift of the symbol's left and right edges, a fraction of its width */
};

class PhotoCamera {
public:
    explicit PhotoCamera(const CameraPose &pose);

    /* False when part of the symbol lies (almost) level with the camera or behind it. */
    bool Sees() const { return sees_; }
    int64_t Width() const { return width_; }
    int64_t Height() const { return height_; }
    /* Where sheet point (u, v) lands in the picture. */
    void Forward(double u, double v, double *x, double *y) const;
    /* The sheet point seen at image point (x, y); false where the ray misses the sheet's surface
     * (which extends past the paper: the desk lies in its plane). */
    bool Inverse(double x, double y, double *u, double *v) const;
    /* The distance from the optical centre, 1 at the picture's corners. */
    double Radius(double x, double y) const;

private:
    /* Undistorted, in focal lengths; returns the point's depth along the optical axis. */
    double Project(const double p[3], double *xn, double *yn) const;
    void Surface(double u, double v, double p[3]) const;
    double Undistort(double rd) const;

    double rot_[3][3] = {};         /* columns: the camera's x, y and optical axes in sheet space */
    double centre_[3] = {};         /* the camera in sheet space; z grows into the desk */
    double focal_ = 1, radius_ = 0; /* radius_: of the curl's cylinder, 0 for a flat sheet */
    double k_ = 0, cornerNorm_ = 1; /* distortion: r' = r (1 + k (r / cornerNorm)^2) */
    int64_t width_ = 0, height_ = 0;
    bool sees_ = true;
};

} // namespace dw::channel

#endif
