/*
 * Maps an exit code to a short fixed phrase through a single switch, keeping no state.
 */
#include "tools/exit_codes.h"

namespace dw::cli {

// The phrases are string literals, so the caller must not free them. It takes an int, so numbers
// outside ExitCode, such as 7, get the default answer. A code added to the enum needs a case here.
const char *ExitCodeMeaning(int code) {
    switch (code) {
    case kExitOk: return "success";
    case kExitFailure: return "other failure";
    case kExitUsage: return "bad command line";
    case kExitIo: return "a file could not be read or written";
    case kExitTooLong: return "payload too long";
    case kExitGeometry: return "unsupported resolution or size";
    case kExitNoSymbol: return "no symbol found";
    case kExitDamaged: return "symbol damaged beyond repair";
    case kExitPassword: return "wrong password";
    case kExitCancelled: return "cancelled";
    case kExitBadDocument: return "not a valid document";
    case kExitPartsMissing: return "parts of a document missing";
    case kExitNoTerminal: return "a password is needed and none can be asked for";
    case kExitBadPassword: return "the password cannot be used";
    case kExitSomeDocuments: return "some documents written, others not";
    default: return "unknown exit code";
    }
}

} // namespace dw::cli
