#pragma once
/* The command-line options that shape a symbol, shared by encode and info. */
#include "dotweave/writer.h"

#include <getopt.h>
#include <string>
#include <vector>

namespace dw::cli {

struct SymbolOptions {
    uint16_t printDpiX = 600, printDpiY = 600;
    uint16_t scanDpi = 300;
    uint16_t width = 0, height = 0; /* 1/100 inch */
    uint16_t charsPerLine = 0;
    uint32_t minEccLevel = 20;
    bool compact = false;
};

/* getopt_long entries and their help text. Values >= 256 are the long-only ones. */
enum { kOptCompact = 256, kOptJson };
extern const struct option kSymbolLongOptions[];
inline constexpr const char *kSymbolShortOptions = "p:s:w:H:c:e:";
extern const char *const kSymbolOptionsHelp;

enum class OptionUse { Taken, NotMine, Bad };

/* Takes one parsed option if it is a symbol option; Bad comes with a message. */
OptionUse ApplySymbolOption(int option, const char *value, SymbolOptions *options, std::string *error);

/* Fills the record's request fields. Without a width, height or characters per line the
 * symbol is made as near to square as the payload allows. */
int32_t PrepareRequest(const SymbolOptions &options, uint32_t payloadLength, GridParams *params);

} // namespace dw::cli
