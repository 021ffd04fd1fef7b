/* A simulated phone photo of a printed sheet lying on a desk: the symbol bitmap is
 * printed as the print-and-scan channel prints it, then seen through a pinhole camera
 * with a real lens, sensor and phone processing, and delivered as an RGB JPEG file. */
#ifndef DW_CHANNEL_PHOTO_H
#define DW_CHANNEL_PHOTO_H

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "dotweave/dotweave.h"

namespace dw::channel {

enum class DefocusShape { Gaussian, Disc };

/* Lengths "in cells" are in the symbol's cells as the frontal camera sees them at the
 * symbol's centre (cellPixels image pixels each). The defaults are an ordinary photo:
 * a little lens blur and noise, the phone's sharpening and JPEG coding. */
struct PhotoOptions {
    /* The print. */
    uint32_t printDpi = 600;
    double cellDots = 6;        /* printer dots per cell of the symbol */
    double dotGainMicrons = 8;  /* how far toner spreads past each edge of a dot */
    int paperLevel = 235;       /* bare paper in full light, 8-bit */
    int inkLevel = 30;          /* solid ink in full light */
    double marginInches = 0.75; /* paper around the symbol on every side */
    bool text = true;           /* lines of text above and below the symbol */

    /* The camera. */
    double cellPixels = 3;        /* image pixels per cell */
    double distance = 1.5;        /* from the symbol's centre, in multiples of its longer side */
    double tiltDegrees = 0;       /* between the optical axis and the sheet's normal */
    double tiltAxisDegrees = NAN; /* the axis in the sheet the camera tilts about; NAN: from the seed */
    double rotationDegrees = NAN; /* about the optical axis; NAN: within +-4 degrees from the seed */
    double frame = 0.4;           /* room around the symbol in the picture, a fraction of its extent */
    double barrel = 0;            /* radial distortion at the image corner: > 0 barrel, < 0 pincushion */
    double curl = 0;              /* the symbol's left and right edges lift by this fraction of its width */

    /* Blur: the lens's own (a Gaussian, sigma in pixels, as sharp as phone optics are), then
     * defocus and shake in cells. */
    double lensBlurPixels = 0.7;
    DefocusShape defocusShape = DefocusShape::Disc;
    double defocusCells = 0;    /* the disc's radius, or the Gaussian's sigma */
    double motionCells = 0;     /* length of a straight camera shake */
    double motionDegrees = NAN; /* its direction; NAN: from the seed */

    /* The light. */
    double vignetting = 0;   /* fraction of the light lost at the image corners */
    double kelvin = 6500;    /* colour temperature; 6500 is neutral */
    double lightFalloff = 1; /* the light on the far side of the sheet, a fraction of the near side */
    double glare = 0;        /* a bright soft spot covering this fraction of the symbol's area */

    /* The sensor and the phone's processing. */
    double noiseLevels = 2;   /* Gaussian noise of the raw mosaic, 8-bit levels */
    double sharpen = 0.5;     /* unsharp mask amount; 0: none */
    double sharpenRadius = 1; /* its Gaussian sigma in pixels */
    int jpegQuality = 90;

    uint32_t seed = 1; /* every random choice follows from it */
};

struct PhotoResult {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;  /* the picture before JPEG coding, R G B bytes, rows top first */
    std::vector<uint8_t> jpeg; /* the JPEG file: 4:2:0, 72 dpi in its JFIF and EXIF headers */
    /* Where the symbol bitmap's corners (0,0), (W,0), (W,H), (0,H) land in the picture,
     * in pixels: pixel (i, j) covers [i, i+1) x [j, j+1). */
    double corners[4][2] = {};
};

/* Prints the symbol and photographs it. False with a message in *error for a bad request. */
bool MakePhoto(const MonoBitmap &symbol, const PhotoOptions &options, PhotoResult *out, std::string *error);

} // namespace dw::channel

#endif
