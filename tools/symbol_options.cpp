/*
 * Turns the command-line options that shape a symbol into fields of SymbolOptions. The tables feed
 * getopt_long; each option it returns goes to ApplySymbolOption, which leaves the command's own
 * options alone and passes the rest to Apply. Numbers are parsed strictly, but apart from the
 * error-correction level they are held only to the range of their field: that characters per line
 * is a multiple of 4, for instance, is not checked here.
 */
#include "tools/symbol_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace dw::cli {

// The last member of an entry is what getopt_long returns, so a long option and its short form
// reach the same case in Apply. The entry of zeros ends the table and must stay last.
const struct option kSymbolLongOptions[] = {
    {"print-dpi", required_argument, nullptr, 'p'}, {"scan-dpi", required_argument, nullptr, 's'},
    {"width", required_argument, nullptr, 'w'},     {"height", required_argument, nullptr, 'H'},
    {"chars", required_argument, nullptr, 'c'},     {"ecc", required_argument, nullptr, 'e'},
    {"compact", no_argument, nullptr, kOptCompact}, {nullptr, 0, nullptr, 0}};

const char *const kSymbolOptionsHelp =
    "  -p, --print-dpi N[xM]   printer resolution, horizontal x vertical (default 600)\n"
    "  -s, --scan-dpi N        resolution the page will be scanned at: 200, 300, 400, 600,\n"
    "                          or 204 for fax mode (default 300)\n"
    "  -w, --width N           symbol width in 1/100 inch\n"
    "  -H, --height N          symbol height in 1/100 inch (with --width: both fixed)\n"
    "  -c, --chars N           characters per line, 4 to 84, a multiple of 4\n"
    "  -e, --ecc PERCENT       lowest error-correction level, 0 to 100 (default 20)\n"
    "      --compact           compact cell table (smaller cells, needs a good scanner)\n";

namespace {

bool ParseNumber(const char *text, unsigned long max, unsigned long *out) {
    if (!text || !*text) return false;
    char *end = nullptr;
    // strtoul sets errno on overflow but does not clear it on success, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    const unsigned long v = std::strtoul(text, &end, 10);
    // The number must reach the end of the text, so "300dpi" is refused. strtoul itself would
    // accept a minus sign and wrap the value round.
    if (errno || *end || text[0] == '-' || v > max) return false;
    *out = v;
    return true;
}

bool Number16(const char *name, const char *text, uint16_t *out, std::string *error) {
    unsigned long v;
    if (!ParseNumber(text, 65535, &v)) {
        *error = std::string("invalid ") + name + ": '" + text + "'";
        return false;
    }
    *out = uint16_t(v);
    return true;
}

} // namespace

namespace {

bool Apply(int option, const char *value, SymbolOptions *o, std::string *error) {
    switch (option) {
    case 'p': {
        std::string text = value;
        const size_t x = text.find('x');
        // "600x300" gives 600 across and 300 down. Without an x, find returns npos and substr
        // takes the whole text, so "600" sets both; "600x" fails on its empty second number.
        if (!Number16("print resolution", text.substr(0, x).c_str(), &o->printDpiX, error)) return false;
        o->printDpiY = o->printDpiX;
        return x == std::string::npos ||
               Number16("print resolution", text.substr(x + 1).c_str(), &o->printDpiY, error);
    }
    // scanGiven tells a chosen 300 from the default 300, which scanDpi alone cannot.
    case 's': o->scanGiven = true; return Number16("scan resolution", value, &o->scanDpi, error);
    case 'w': return Number16("width", value, &o->width, error);
    case 'H': return Number16("height", value, &o->height, error);
    case 'c': return Number16("characters per line", value, &o->charsPerLine, error);
    case 'e': {
        unsigned long v;
        if (!ParseNumber(value, 100, &v)) {
            *error = std::string("invalid error-correction level: '") + value + "' (0 to 100)";
            return false;
        }
        o->minEccLevel = uint32_t(v);
        return true;
    }
    case kOptCompact: o->compact = true; return true;
    default: return false;
    }
}

} // namespace

OptionUse ApplySymbolOption(int option, const char *value, SymbolOptions *o, std::string *error) {
    // The range test has to come before strchr, which also finds the closing null of its string: 0
    // would match, and so would 256, the value of kOptCompact, once converted to char.
    const bool shortOption = option > 0 && option < 256 && std::strchr("pswHce", option);
    if (!shortOption && option != kOptCompact) return OptionUse::NotMine;
    return Apply(option, value, o, error) ? OptionUse::Taken : OptionUse::Bad;
}

} // namespace dw::cli
