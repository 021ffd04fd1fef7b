#pragma once
/* The command-line options that shape a symbol, shared by encode and info. */
#include "sheets/symbol_request.h"

#include <getopt.h>
#include <string>
#include <vector>

namespace dw::cli {

using sheets::PrepareRequest;
using sheets::SymbolOptions;

/* getopt_long entries and their help text. Values >= 256 are the long-only ones. */
enum { kOptCompact = 256, kOptJson };
extern const struct option kSymbolLongOptions[];
inline constexpr const char *kSymbolShortOptions = "p:s:w:H:c:e:";
extern const char *const kSymbolOptionsHelp;

enum class OptionUse { Taken, NotMine, Bad };

/* Takes one parsed option if it is a symbol option; Bad comes with a message. */
OptionUse ApplySymbolOption(int option, const char *value, SymbolOptions *options, std::string *error);

} // namespace dw::cli
