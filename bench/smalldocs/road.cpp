/*
 * Turns a PDF into a simulated scan with two external commands: a renderer writes a grey PGM, and
 * gm distorts it into the JPEG. The steps share only that PGM, whose name is fixed within the
 * folder, so runs going on at the same time need separate folders.
 */
#include "bench/smalldocs/road.h"

#include <vector>

#include "bench/paper/tools.h"

namespace smalldocs {

namespace {

// pdftoppm appends ".pgm" itself, so it is given "rendered" for "rendered.pgm", while Ghostscript
// takes the full name. The path must therefore end in a four-character extension.
std::string RenderCommand(Renderer renderer, const std::string &pdf, const std::string &pgm) {
    if (renderer == Renderer::Poppler)
        return "pdftoppm -r 300 -gray -singlefile '" + pdf + "' '" + pgm.substr(0, pgm.size() - 4) + "'";
    return "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r300 -dTextAlphaBits=4 -dGraphicsAlphaBits=4 "
           "-sOutputFile='" +
           pgm + "' '" + pdf + "'";
}

} // namespace

const char *RendererName(Renderer r) { return r == Renderer::Poppler ? "poppler" : "Ghostscript"; }

bool RunRoad(Renderer renderer, const std::string &pdf, const std::string &folder, const std::string &jpeg,
             std::string *error) {
    const std::string pgm = folder + "/rendered.pgm";
    std::vector<uint8_t> ignored;
    if (paper::RunTool(RenderCommand(renderer, pdf, pgm), {}, &ignored) != 0) {
        *error = std::string(RendererName(renderer)) + " could not render " + pdf;
        return false;
    }
    /* one thread: the benchmark runs its own few jobs side by side. gm convert takes no seed,
     * so the noise differs from run to run. */
    const std::string distort = "OMP_NUM_THREADS=1 gm convert '" + pgm +
                                "' -background white -rotate 0.8 -blur 0x0.6 +noise Gaussian -quality 90 '" + jpeg +
                                "'";
    if (paper::RunTool(distort, {}, &ignored) != 0) {
        *error = "gm convert failed on " + pgm;
        return false;
    }
    return true;
}

} // namespace smalldocs
