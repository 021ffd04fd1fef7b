/* dwphoto: prints a symbol bitmap and photographs it with a phone, in simulation. */
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "channel/command_args.h"
#include "channel/photo.h"
#include <Magick++.h>

#include "imaging/magick_init.h"
#include "imaging/page_image.h"

namespace {

using dw::channel::kExitFailure;
using dw::channel::ParseNumber;
using dw::channel::ParseUnsigned;

// The defaults are spelled out in this text and do not follow PhotoOptions by themselves; change
// both together.
const char kUsage[] =
    "Usage: dwphoto IN OUT [options]\n"
    "Prints the symbol bitmap IN (a 1-bit image at the print resolution) on a sheet, lays it on a desk and\n"
    "photographs it with a simulated phone; writes the RGB JPEG to OUT (- for standard output).\n"
    "Lengths in cells are in the symbol's cells as a frontal camera sees them.\n"
    "\n"
    "  -p, --print DPI         print resolution (default: the file's, else 600)\n"
    "      --cell-dots N       printer dots per cell of the symbol (default 6)\n"
    "      --cell PX           image pixels per cell (default 3)\n"
    "      --distance F        from the symbol, in its longer sides (default 1.5)\n"
    "  -t, --tilt DEG          tilt of the camera from straight above (default 0)\n"
    "      --tilt-axis DEG     the axis it tilts about (default: from the seed)\n"
    "  -r, --rotate DEG        rotation about the optical axis (default: within +-4 from the seed)\n"
    "      --frame F           room around the symbol, a fraction of its extent (default 0.4)\n"
    "      --barrel K          lens distortion at the corners: > 0 barrel, < 0 pincushion (default 0)\n"
    "      --curl F            the sheet's curl: lift of the symbol's edges, a fraction of its width (0)\n"
    "      --lens-blur PX      the lens's own blur, a Gaussian's sigma in pixels (default 0.7)\n"
    "      --defocus CELLS     out of focus: a disc of that radius (default 0)\n"
    "      --gaussian          make the defocus a Gaussian of that sigma instead\n"
    "      --motion CELLS      length of a camera shake (default 0)\n"
    "      --motion-angle DEG  its direction (default: from the seed)\n"
    "      --vignetting F      light lost at the image corners (default 0)\n"
    "      --kelvin K          colour temperature of the light (default 6500, neutral)\n"
    "      --falloff F         light on the far side of the sheet, a fraction of the near side (default 1)\n"
    "      --glare F           a bright spot over this fraction of the symbol (default 0)\n"
    "      --noise LEVELS      sensor noise, sigma in 8-bit levels (default 2)\n"
    "      --sharpen A         the phone's unsharp mask amount (default 0.5; 0 for none)\n"
    "  -q, --quality Q         JPEG quality (default 90)\n"
    "  -m, --margin IN         paper around the symbol, in inches (default 0.75)\n"
    "  -S, --seed N            seed of every random choice (default 1)\n"
    "      --no-text           leave the margins without lines of text\n"
    "      --png FILE          also write the picture before JPEG coding as a PNG file\n"
    "      --corners           print where the symbol's corners landed (x y per line: top left,\n"
    "                          top right, bottom right, bottom left) on standard output\n"
    "  -h, --help              show this help\n"
    "  -V, --version           show the version\n"
    "\n"
    "Exit status: 0 done, 1 failed (input unreadable or not 1-bit, bad request, write error), 2 wrong usage.\n";

int Usage(const std::string &message) { return dw::channel::Usage("dwphoto", message); }

/* The options that take one number, by their long and short names. */
struct NumberOption {
    // shortName is null for an option that has only a long form; name is always set.
    const char *name, *shortName;
    // Where the parsed value goes; it points into the caller's variables.
    double *target;
};

// The table stores addresses inside `o` and of `*quality`, so both must outlive it and stay where
// they are. A further option that takes one number needs only a row here and a line in the help
// text.
std::vector<NumberOption> NumberOptions(dw::channel::PhotoOptions &o, double *quality) {
    return {{"--cell-dots", nullptr, &o.cellDots},
            {"--cell", nullptr, &o.cellPixels},
            {"--distance", nullptr, &o.distance},
            {"--tilt", "-t", &o.tiltDegrees},
            {"--tilt-axis", nullptr, &o.tiltAxisDegrees},
            {"--rotate", "-r", &o.rotationDegrees},
            {"--frame", nullptr, &o.frame},
            {"--barrel", nullptr, &o.barrel},
            {"--curl", nullptr, &o.curl},
            {"--defocus", nullptr, &o.defocusCells},
            {"--lens-blur", nullptr, &o.lensBlurPixels},
            {"--motion", nullptr, &o.motionCells},
            {"--motion-angle", nullptr, &o.motionDegrees},
            {"--vignetting", nullptr, &o.vignetting},
            {"--kelvin", nullptr, &o.kelvin},
            {"--falloff", nullptr, &o.lightFalloff},
            {"--glare", nullptr, &o.glare},
            {"--noise", nullptr, &o.noiseLevels},
            {"--sharpen", nullptr, &o.sharpen},
            {"--quality", "-q", quality},
            {"--margin", "-m", &o.marginInches}};
}

// Magick++ reports failures by throwing; they are turned into the false-and-message form that the
// rest of the program uses.
bool WritePng(const std::string &path, const dw::channel::PhotoResult &photo, std::string *error) {
    try {
        dw::EnsureMagick();
        // Reads photo.rgb as packed 8-bit red, green and blue, three bytes per pixel, so the
        // buffer must hold width x height x 3 bytes.
        Magick::Image image(unsigned(photo.width), unsigned(photo.height), "RGB", Magick::CharPixel,
                            photo.rgb.data());
        image.magick("PNG");
        image.write(path);
        return true;
    } catch (const std::exception &e) {
        *error = path + ": " + e.what();
        return false;
    }
}

bool WriteFile(const std::string &path, const std::vector<uint8_t> &bytes, std::string *error) {
    const bool toStdout = path == "-";
    FILE *file = toStdout ? stdout : std::fopen(path.c_str(), "wb");
    // A file that could not be opened and a short write both count as failure.
    bool ok = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may fail to reach the disk only at this point, so the result of the flush or
    // close counts too. It stands before "&& ok" so that the file is closed even after a failed
    // write. Standard output is flushed but left open.
    if (file != nullptr) ok = (toStdout ? std::fflush(file) : std::fclose(file)) == 0 && ok;
    if (!ok) *error = path + ": " + std::strerror(errno);
    return ok;
}

/* Loads the symbol, photographs it and writes the files; the exit status. */
int Photograph(const std::vector<std::string> &files, bool printGiven, const std::string &png, bool corners,
               dw::channel::PhotoOptions options) {
    // Relies on main having checked that there are exactly two names.
    const std::string &in = files[0], &out = files[1];
    std::string error;
    dw::PageImage symbol;
    if (!dw::LoadPageImage(in, &symbol, &error)) {
        std::fprintf(stderr, "dwphoto: %s\n", error.c_str());
        return kExitFailure;
    }
    // The pixels are handed on below as a 1-bit bitmap, so a grey page would be read wrongly; it
    // is refused, not thresholded.
    if (symbol.bitsPerPixel != 1) {
        std::fprintf(stderr, "dwphoto: %s is not a 1-bit symbol bitmap\n", in.c_str());
        return kExitFailure;
    }
    // Changes only this function's copy of the options. The file's resolution is used when the
    // user gave none and the file states one.
    if (!printGiven && symbol.dpiX != 0) options.printDpi = symbol.dpiX;
    // Borrows symbol's pixels, so symbol has to stay in place until MakePhoto is done.
    const MonoBitmap bitmap = {0, symbol.width, symbol.height, symbol.bytesPerLine, 1, 1, symbol.pixels.data()};

    dw::channel::PhotoResult photo;
    // The steps run in this order and stop at the first failure. If only the PNG fails, the JPEG
    // has already been written, yet the exit status is still 1.
    if (!dw::channel::MakePhoto(bitmap, options, &photo, &error) || !WriteFile(out, photo.jpeg, &error) ||
        (!png.empty() && !WritePng(png, photo, &error))) {
        std::fprintf(stderr, "dwphoto: %s\n", error.c_str());
        return kExitFailure;
    }
    // Reached only when every requested file was written, so a failed run prints no coordinates.
    if (corners)
        for (const auto &corner : photo.corners) std::printf("%.3f %.3f\n", corner[0], corner[1]);
    return 0;
}

} // namespace

// Number options are looked up in a table, the rest in the chain of tests below it. Checks that
// need the whole command line, such as the file count and the quality, wait until the loop is
// over.
int main(int argc, char **argv) {
    dw::channel::PhotoOptions options;
    // The table writes doubles while jpegQuality is set as an int, so the quality is parsed into
    // this variable and copied back after its check.
    double quality = options.jpegQuality;
    // From here on, parsing writes through these pointers straight into options and quality.
    const std::vector<NumberOption> numbers = NumberOptions(options, &quality);
    bool printGiven = false, corners = false;
    std::string png;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i on to the value, so the loop skips it. The next argument is taken even if it
        // begins with a dash, as in "--barrel -0.1"; null means there was none.
        auto value = [&]() -> const char * { return i + 1 < argc ? argv[++i] : nullptr; };
        const char *v = nullptr;
        const auto number = std::find_if(numbers.begin(), numbers.end(), [&](const NumberOption &n) {
            // The null test is needed because a std::string must not be compared with a null
            // pointer.
            return arg == n.name || (n.shortName != nullptr && arg == n.shortName);
        });
        if (number != numbers.end()) {
            // The message names the long form even when the short one was typed: "-t x" is
            // answered with "--tilt takes a number".
            if (!(v = value()) || !ParseNumber(v, number->target))
                return Usage(std::string(number->name) + " takes a number");
        } else if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "-V" || arg == "--version") {
            std::printf("dwphoto %s\n", DOTWEAVE_VERSION);
            return 0;
        } else if (arg == "-p" || arg == "--print") {
            if (!(v = value()) || !ParseUnsigned(v, &options.printDpi))
                return Usage("--print takes a resolution in dpi");
            // Tells a typed 600 from the default, so that the file's resolution does not replace
            // it.
            printGiven = true;
        } else if (arg == "-S" || arg == "--seed") {
            if (!(v = value()) || !ParseUnsigned(v, &options.seed))
                return Usage("--seed takes a number from 0 to 4294967295");
        } else if (arg == "--gaussian") {
            options.defocusShape = dw::channel::DefocusShape::Gaussian;
        } else if (arg == "--no-text") {
            options.text = false;
        } else if (arg == "--png") {
            if (!(v = value())) return Usage("--png takes a file name");
            png = v;
        } else if (arg == "--corners") {
            corners = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // "-" by itself has length 1 and goes on to the file list instead.
            return Usage("unknown option " + arg);
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2) return Usage("give one input and one output file");
    if (corners && files[1] == "-") return Usage("--corners needs standard output for itself; give an output file");
    // ParseNumber lets fractions through, so they are caught here: 90.5 differs from its floor of
    // 90. The check sits after the loop, so it sees the last --quality given.
    if (quality != std::floor(quality) || quality < 1 || quality > 100)
        return Usage("--quality takes a whole number from 1 to 100");
    // Exact after the check above, and it must come before options is copied into Photograph.
    options.jpegQuality = int(quality);

    return Photograph(files, printGiven, png, corners, options);
}
