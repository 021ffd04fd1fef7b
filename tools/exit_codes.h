#pragma once
/* Exit codes of the dotweave command, documented in its --help and man page. */

namespace dw::cli {

enum ExitCode {
    kExitOk = 0,
    kExitFailure = 1,      /* any other failure */
    kExitUsage = 2,        /* bad command line */
    kExitIo = 3,           /* a file could not be read or written */
    kExitTooLong = 4,      /* the payload does not fit a symbol of the requested size */
    kExitGeometry = 5,     /* unsupported resolutions or size request */
    kExitNoSymbol = 10,    /* no symbol found on the page */
    kExitDamaged = 11,     /* the symbol is damaged beyond repair */
    kExitPassword = 12,    /* wrong password, or none could be asked for */
    kExitCancelled = 13,   /* cancelled */
    kExitBadDocument = 14, /* decoded data is not a valid document, or symbols of different ones */
    kExitPartsMissing = 15, /* parts of a document in parts were not read */
};

} // namespace dw::cli
