#include "print/job_options.h"

#include <strings.h>

namespace dw {
namespace {

struct Reserved {
    const char *name;
    const char *reason;
};

constexpr const char *kLayout = "would change the symbol's size, position or orientation";

constexpr Reserved kReserved[] = {
    /* layout: pdftopdf and the raster filters scale, tile, turn or mirror with these */
    {"number-up", kLayout},
    {"number-up-layout", kLayout},
    {"page-border", kLayout},
    {"fit-to-page", kLayout},
    {"fitplot", kLayout},
    {"fill", kLayout},
    {"crop-to-fit", kLayout},
    {"scaling", kLayout},
    {"natural-scaling", kLayout},
    {"ppi", kLayout},
    {"print-scaling", kLayout},
    {"orientation-requested", kLayout},
    {"landscape", kLayout},
    {"mirror", kLayout},
    {"position", kLayout},
    /* what the command's own options say */
    {"media", "is set by --paper"},
    {"PageSize", "is set by --paper"},
    {"PageRegion", "is set by --paper"},
    {"media-col", "is set by --paper"},
    {"printer-resolution", "is set by -p"},
    {"Resolution", "is set by -p"},
    {"print-color-mode", "is always monochrome"},
    {"ColorModel", "is always monochrome"},
    {"copies", "is set by --copies"},
};

} // namespace

std::string ResolutionText(uint16_t dpiX, uint16_t dpiY) {
    return (dpiX == dpiY ? std::to_string(dpiX) : std::to_string(dpiX) + "x" + std::to_string(dpiY)) + "dpi";
}

std::vector<JobOption> SymbolJobOptions(Paper paper, uint16_t dpiX, uint16_t dpiY, int copies) {
    const PaperSize size = PaperSizeOf(paper);
    const std::string resolution = ResolutionText(dpiX, dpiY);
    /* IPP names for the scheduler and driverless printers, PPD names for PPD queues whose
     * filters read the marked choices only */
    return {{"media", size.pwgName},    {"PageSize", size.ppdName},         {"printer-resolution", resolution},
            {"Resolution", resolution}, {"print-color-mode", "monochrome"}, {"copies", std::to_string(copies)},
            {"number-up", "1"},         {"fit-to-page", "false"},           {"scaling", "100"},
            {"print-scaling", "none"},  {"orientation-requested", "3"}, /* portrait */
            {"mirror", "false"}};
}

const char *ReservedOptionReason(const std::string &name) {
    for (const Reserved &r : kReserved)
        if (strcasecmp(r.name, name.c_str()) == 0) return r.reason;
    return nullptr;
}

} // namespace dw
