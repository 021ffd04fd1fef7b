/*
 * Checks a request, prints the symbol as a sheet of grey levels, photographs that sheet through a
 * posed camera and returns the picture both as RGB bytes and as a JPEG file. Control runs once
 * through MakePhoto: the options are refused first, then the sheet and picture sizes, and only
 * then are the large planes built. Printing, scene, desk and noise each draw from a random stream
 * of their own, derived from the one seed. The caller's result is written only after the last step
 * has succeeded, so a failure leaves it as it was.
 */
#include "channel/photo.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "channel/area_average.h"
#include "channel/photo_camera.h"
#include "channel/photo_filters.h"
#include "channel/photo_jpeg.h"
#include "channel/photo_scene.h"
#include "channel/photo_sensor.h"
#include "channel/print_layout.h"
#include "channel/random.h"

namespace dw::channel {

namespace {

/* Sheets and pictures beyond these are refused rather than half-built. */
constexpr int64_t kMaxSheetDots = int64_t(1) << 28;
// The shift makes these binary megapixels, 62,914,560 pixels in all.
constexpr int64_t kMaxPicturePixels = int64_t(60) << 20;
/* Added at the centre of a glare spot: most of white, as a reflection of the lamp. */
constexpr double kGlareLevel = 0.6 * 255;

// A NaN fails both comparisons, so an option tested with this alone is refused when it is NaN.
bool Within(double value, double low, double high) { return value >= low && value <= high; }
// Only for options where NaN stands for "draw it from the seed"; Chosen later replaces the NaN.
bool RandomOrWithin(double value, double low, double high) { return std::isnan(value) || Within(value, low, high); }

// Returns the message of the first rule broken, or null when the request is acceptable. Later
// steps rely on these ranges without testing again: cellDots and cellPixels, for example, are
// divisors in Pose and MakePhoto and must not be zero.
const char *Refusal(const MonoBitmap &symbol, const PhotoOptions &o) {
    // Rows are packed eight pixels to a byte and rounded up, so a width of 33 needs at least 5
    // bytes a line.
    if (symbol.bits == nullptr || symbol.bitsPerPixel != 1 || symbol.width <= 0 || symbol.height <= 0 ||
        symbol.bytesPerLine < (int64_t(symbol.width) + 7) / 8)
        return "the symbol is not a monochrome bitmap";
    if (o.printDpi < 50 || o.printDpi > 4800) return "the print resolution must lie between 50 and 4800 dpi";
    if (!Within(o.cellDots, 0.5, 100) || !Within(o.cellPixels, 0.5, 50))
        return "a cell must be 0.5 to 100 dots and 0.5 to 50 pixels";
    // Ink must be strictly darker than paper, which keeps the contrast factor in Print positive.
    if (!Within(o.dotGainMicrons, 0, 100) || !(o.inkLevel >= 0 && o.inkLevel < o.paperLevel && o.paperLevel <= 255))
        return "the print needs a dot gain of 0 to 100 microns and ink darker than paper";
    if (!Within(o.marginInches, 0, 10)) return "the margin must lie between 0 and 10 inches";
    if (!Within(o.distance, 0.5, 100)) return "the distance must lie between 0.5 and 100 sides of the symbol";
    if (!Within(o.tiltDegrees, 0, 60)) return "the tilt must lie between 0 and 60 degrees";
    if (!RandomOrWithin(o.tiltAxisDegrees, -360, 360) || !RandomOrWithin(o.rotationDegrees, -180, 180) ||
        !RandomOrWithin(o.motionDegrees, -360, 360))
        return "an angle is out of range";
    if (!Within(o.frame, 0, 5)) return "the frame must lie between 0 and 5";
    if (!Within(o.barrel, -0.3, 0.3)) return "the lens distortion must lie between -0.3 and 0.3";
    if (!Within(o.curl, 0, 0.3)) return "the curl must lie between 0 and 0.3";
    if (!Within(o.lensBlurPixels, 0, 20) || !Within(o.defocusCells, 0, 20) || !Within(o.motionCells, 0, 50))
        return "the blur is out of range";
    if (!Within(o.vignetting, 0, 0.95) || !Within(o.kelvin, 1000, 40000) || !Within(o.lightFalloff, 0.05, 1) ||
        !Within(o.glare, 0, 1))
        return "the light is out of range";
    if (!Within(o.noiseLevels, 0, 100) || !Within(o.sharpen, 0, 10) || !Within(o.sharpenRadius, 0.1, 20))
        return "the noise or the sharpening is out of range";
    if (o.jpegQuality < 1 || o.jpegQuality > 100) return "the JPEG quality must lie between 1 and 100";
    return nullptr;
}

PrintedSheet Print(const MonoBitmap &symbol, const PhotoOptions &o, Random &random) {
    // The margin becomes whole printer dots: 0.75 inch at 600 dpi is 450.
    const PrintLayout layout = MakePrintLayout(symbol, std::llround(o.marginInches * o.printDpi), o.printDpi, o.text,
                                               random);
    // An inch is 25400 microns, so 8 microns at 600 dpi is about 0.19 dot. The spread is capped at
    // one whole dot.
    const double gain = std::min(1.0, o.dotGainMicrons * o.printDpi / 25400.0);
    PrintedSheet sheet;
    sheet.levels = AreaAverage(layout, symbol, 1.0, gain, layout.width, layout.height);
    // Turns ink coverage into a grey level: with paper 235 and ink 30, coverage 0 gives 235, 0.5
    // gives 132.5 and 1 gives 30.
    for (float &c : sheet.levels) c = float(o.paperLevel) - c * float(o.paperLevel - o.inkLevel);
    sheet.width = layout.width;
    sheet.height = layout.height;
    // Puts the origin at the symbol's centre, as PhotoCamera's sheet coordinates expect. A symbol
    // 200 dots wide starting at dot 450 gives a left edge of -550.
    sheet.left = -(double(layout.symbolX) + 0.5 * symbol.width);
    sheet.top = -(double(layout.symbolY) + 0.5 * symbol.height);
    return sheet;
}

/* Every random choice of the scene is drawn whether or not the options fix it, so that fixing
 * one leaves the others as they were. */
struct SceneChoices {
    // Members are initialised in this order, which is therefore the order of the draws. Reordering
    // them or inserting one changes the scene that an existing seed produces.
    double tiltAxis, rotation, motion, falloff, glare[2];
    explicit SceneChoices(Random &r)
        : tiltAxis(r.Uniform(0, 360)), rotation(r.Uniform(-4, 4)), motion(r.Uniform(0, 180)),
          falloff(r.Uniform(0, 2 * std::numbers::pi)), glare{r.Uniform(-0.3, 0.3), r.Uniform(-0.3, 0.3)} {}
};

double Chosen(double option, double drawn) { return std::isnan(option) ? drawn : option; }

CameraPose Pose(const MonoBitmap &symbol, const PhotoOptions &o, const SceneChoices &choices) {
    CameraPose pose;
    pose.symbolWidth = symbol.width;
    pose.symbolHeight = symbol.height;
    // Pixels per cell over dots per cell gives pixels per dot: 3 / 6 = 0.5 with the defaults.
    pose.dotPixels = o.cellPixels / o.cellDots;
    pose.distance = o.distance;
    pose.tiltDegrees = o.tiltDegrees;
    pose.tiltAxisDegrees = Chosen(o.tiltAxisDegrees, choices.tiltAxis);
    pose.rotationDegrees = Chosen(o.rotationDegrees, choices.rotation);
    pose.frame = o.frame;
    pose.barrel = o.barrel;
    pose.curl = o.curl;
    return pose;
}

// Lengths here are in printer dots. A Gaussian falls to half at radius sigma * sqrt(2 ln 2), so
// its half-bright area is 2 pi ln 2 * sigma^2, which is solved for sigma. A glare of 0.1 on a 200
// x 200 symbol covers 4000 square dots and gives a sigma of about 30.3.
SceneLight Light(const MonoBitmap &symbol, const PhotoOptions &o, const SceneChoices &choices) {
    SceneLight light;
    KelvinGains(o.kelvin, light.gains);
    light.falloff = o.lightFalloff;
    light.falloffDirection[0] = std::cos(choices.falloff);
    light.falloffDirection[1] = std::sin(choices.falloff);
    /* the spot's area is where it is at least half as bright as at its centre */
    light.glareSigma = std::sqrt(o.glare * symbol.width * symbol.height / (2 * std::numbers::pi * std::log(2.0)));
    light.glareLevel = kGlareLevel;
    // The draws lie within 0.3 of the symbol's size from its centre, so the spot's centre always
    // falls on the symbol.
    light.glareCentre[0] = choices.glare[0] * symbol.width;
    light.glareCentre[1] = choices.glare[1] * symbol.height;
    light.vignetting = o.vignetting;
    return light;
}

/* Lens, sensor and the phone's processing, from the light at the lens to the picture's bytes. */
std::vector<uint8_t> Develop(RgbPlanes scene, const PhotoOptions &o, double motionDegrees, Random &noise) {
    // Blur acts on the light and so must precede the mosaic and its noise, or it would smooth the
    // noise away too. Sizes in cells are scaled to pixels: a defocus of 0.5 cell at 3 pixels a
    // cell is a radius of 1.5.
    for (Plane &p : scene.channel) {
        GaussianBlur(p, o.lensBlurPixels);
        if (o.defocusShape == DefocusShape::Disc)
            DiscBlur(p, o.defocusCells * o.cellPixels);
        else
            GaussianBlur(p, o.defocusCells * o.cellPixels);
        MotionBlur(p, o.motionCells * o.cellPixels, motionDegrees);
    }
    RgbPlanes picture = Demosaic(Mosaic(scene, o.noiseLevels, noise));
    // Sharpening comes after the noise and so amplifies it along with the edges.
    for (Plane &p : picture.channel) Sharpen(p, o.sharpen, o.sharpenRadius);
    return Interleave(picture);
}

} // namespace

bool MakePhoto(const MonoBitmap &symbol, const PhotoOptions &options, PhotoResult *out, std::string *error) {
    if (const char *refusal = Refusal(symbol, options)) {
        *error = refusal;
        return false;
    }
    /* Separate streams, so that switching the text off leaves the scene and the noise as they were. */
    Random textRandom(options.seed), sceneRandom(options.seed ^ 0x9E3779B9u), deskRandom(options.seed ^ 0x85EBCA6Bu),
        noiseRandom(options.seed ^ 0xC2B2AE35u);
    const SceneChoices choices(sceneRandom);
    const int64_t margin = std::llround(options.marginInches * options.printDpi);
    // The margin is rounded as in Print, so the size can be refused before any sheet is allocated.
    // It is 64-bit, which widens the sums and the product.
    if ((symbol.width + 2 * margin) * (symbol.height + 2 * margin) > kMaxSheetDots) {
        *error = "the printed sheet would be too large";
        return false;
    }
    const PhotoCamera camera(Pose(symbol, options, choices));
    // Must come before the size test: the camera measures its picture from the projected outline,
    // and points level with or behind it make that extent meaningless.
    if (!camera.Sees()) {
        *error = "the camera is too near the sheet for that tilt and curl";
        return false;
    }
    if (camera.Width() * camera.Height() > kMaxPicturePixels || camera.Width() < 16 || camera.Height() < 16) {
        *error = "the picture would be larger than 60 megapixels or smaller than 16 pixels a side";
        return false;
    }
    PhotoResult result;
    // The pixel cap and the 16-pixel minimum together keep either side below four million, so the
    // narrowing loses nothing.
    result.width = int32_t(camera.Width());
    result.height = int32_t(camera.Height());
    // The corners run clockwise from the top left, relative to the symbol's centre. Forward
    // applies curl and lens distortion as well as perspective, so the results match the rendered
    // picture.
    const double w = symbol.width, h = symbol.height;
    const double corners[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    for (int i = 0; i < 4; ++i)
        camera.Forward(corners[i][0], corners[i][1], &result.corners[i][0], &result.corners[i][1]);
    /* Enough points a pixel that each printer dot gets one or two in each direction. */
    const int samples = std::clamp(int(std::ceil(1.5 * options.cellDots / options.cellPixels)), 2, 8);
    // Turns exceptions, such as a failed allocation of the large planes, into the function's usual
    // false with a message.
    try {
        const PrintedSheet sheet = Print(symbol, options, textRandom);
        RgbPlanes scene = RenderScene(camera, sheet, Light(symbol, options, choices), samples, deskRandom);
        result.rgb = Develop(std::move(scene), options, Chosen(options.motionDegrees, choices.motion), noiseRandom);
    } catch (const std::exception &e) {
        *error = std::string("the photo failed: ") + e.what();
        return false;
    }
    // The coder sets its own message on failure. The uncoded bytes stay in the result beside the
    // file.
    if (!EncodePhotoJpeg(result.rgb, result.width, result.height, options.jpegQuality, &result.jpeg, error))
        return false;
    *out = std::move(result);
    return true;
}

} // namespace dw::channel
