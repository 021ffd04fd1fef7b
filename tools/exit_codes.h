#pragma once
/* Exit codes of the dotweave command, documented in its --help, man page and README. */

namespace dw::cli {

enum ExitCode {
    kExitOk = 0,
    kExitFailure = 1,       /* any other failure */
    kExitUsage = 2,         /* bad command line */
    kExitIo = 3,            /* a file could not be read or written (a password file or descriptor too) */
    kExitTooLong = 4,       /* the payload does not fit a symbol of the requested size */
    kExitGeometry = 5,      /* unsupported resolutions or size request */
    kExitNoSymbol = 10,     /* no symbol found on the page */
    kExitDamaged = 11,      /* the symbol is damaged beyond repair */
    kExitPassword = 12,     /* wrong password */
    kExitCancelled = 13,    /* cancelled: Ctrl-C or Ctrl-D at the password prompt */
    kExitBadDocument = 14,  /* decoded data is not a valid document, or symbols of different ones */
    kExitPartsMissing = 15, /* parts of a document in parts were not read */
    kExitNoTerminal = 16,   /* a password is needed and there is neither a terminal nor a password source */
    kExitBadPassword = 17,  /* the password given cannot be used: empty, too long, or the two entries differ */
    kExitSomeDocuments = 18, /* of several documents read, some were written and some not */
};

/* One line on what an exit code means, as --help lists them. */
const char *ExitCodeMeaning(int code);

} // namespace dw::cli
