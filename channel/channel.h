/* A simulated print and scan: a symbol bitmap at the print resolution becomes
 * the grey page a scanner would deliver at the scan resolution. */
#ifndef DW_CHANNEL_CHANNEL_H
#define DW_CHANNEL_CHANNEL_H

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "dotweave/dotweave.h"
#include "imaging/page_image.h"

namespace dw::channel {

enum class Severity { Clean, Mild, Medium, Harsh };

/* What one severity does to the page; one row of the table in severity.cpp. */
struct SeverityParams {
    const char *name;
    double rotationDegrees; /* default rotation, counter-clockwise as seen on the page */
    double dotGainMicrons;  /* how far toner spreads past each edge of a dot */
    double blurSigma;       /* Gaussian blur of the scan, in scan pixels */
    double noiseSigma;      /* Gaussian noise, in grey levels */
    int paperLevel;         /* grey of bare paper */
    int inkLevel;           /* grey of a solid black area */
    int jpegQuality;        /* quality when the scan is JPEG-compressed */
};

const SeverityParams &SeverityTable(Severity severity);
/* "clean", "mild", "medium", "harsh"; false for anything else. */
bool ParseSeverity(std::string_view name, Severity *severity);

struct ChannelOptions {
    Severity severity = Severity::Mild;
    uint32_t printDpi = 600, scanDpi = 300;
    double rotationDegrees = NAN; /* NAN: the severity's default */
    uint32_t seed = 1;            /* every random choice follows from it */
    bool jpeg = false;            /* pass the scan through JPEG at the severity's quality */
    bool negative = false;        /* deliver a negative (inverted) page */
    bool oneBit = false;          /* threshold the scan to a 1-bit page */
    double marginInches = 0.75;   /* paper around the symbol on every side */
    bool text = true;             /* print lines of text above and below the symbol */
};

struct ChannelResult {
    PageImage page;
    /* Where the symbol bitmap's corners (0,0), (W,0), (W,H), (0,H) land on the
     * page, in page pixels: pixel (i, j) covers [i, i+1) x [j, j+1). */
    double corners[4][2] = {};
};

/* Prints the symbol, scans it and returns the page (dpi set to the scan
 * resolution). False with a message in *error for a bad request. */
bool PrintAndScan(const MonoBitmap &symbol, const ChannelOptions &options, ChannelResult *out, std::string *error);

} // namespace dw::channel

#endif
