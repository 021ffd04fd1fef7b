/*
 * Turns result codes into wording for people. One table gives each code a cause, with a remedy and
 * a separate report line where there is one, and a smaller table rewords the codes that unpacking
 * can end in. Lookups walk a table from the top and fall back on a fixed entry or on null. The
 * tables are constant, so lookups need no lock and the pointers they return stay valid while the
 * library is loaded.
 */
#include "library/result_table.h"

#include "dotweave/document.h"

namespace dw {
namespace {

// The compiler joins the neighbouring literals, so cause and remedy must be string literals, not
// variables. DW_ERR_BLURRED becomes "the photo is too blurred; hold the camera steady and let it
// focus".
#define DW_WITH_REMEDY(code, cause, remedy, line) \
    { code, cause, remedy, cause "; " remedy, line }
// For codes with no advice to give: the remedy is null and the full wording is the cause alone.
#define DW_CAUSE_ONLY(code, cause, line) \
    { code, cause, nullptr, cause, line }

// The first match wins, so a code entered twice would only ever show its first entry. The last
// column may be null and needs a check before use. It does not identify a code either:
// DW_ERR_SERIOUS and DW_ERR_HEADER_CRC share the same line.
const ResultEntry kEntries[] = {
    DW_CAUSE_ONLY(DW_OK, "success", "Result : OK "),
    DW_CAUSE_ONLY(DW_NOT_COMPRESSED, "the document could not be decompressed (the symbol holds damaged data)",
                  nullptr),
    DW_CAUSE_ONLY(DW_ERR_MEMORY, "not enough memory, or the error correction failed",
                  "Not enough memory to complete the process"),
    DW_CAUSE_ONLY(DW_ERR_SERIOUS, "a serious error while reading, or too much noise",
                  "Serious error while reading, or too much noise"),
    DW_WITH_REMEDY(
        DW_ERR_HEADER_CRC, "the symbol header is damaged beyond repair",
        "scan the page again, flat and clean, or at a higher resolution, or photograph it straight from above, "
        "sharp and filling most of the picture",
        "Serious error while reading, or too much noise"),
    DW_CAUSE_ONLY(DW_ERR_BAD_REQUEST, "bad request or parameters", "One of the reading parameters is inadequate"),
    DW_CAUSE_ONLY(DW_ERR_DECOMPRESS, "the document could not be decompressed", "Failed to decompress data"),
    DW_CAUSE_ONLY(DW_ERR_CANCELLED, "cancelled", "Reading aborted by callback function"),
    DW_WITH_REMEDY(
        DW_ERR_DATA_CRC, "the symbol is damaged beyond repair (data CRC failed)",
        "scan the page again, flat and clean, or at a higher resolution, or photograph it straight from above, "
        "sharp and filling most of the picture",
        "After error correction, control sum to data is incorrect"),
    DW_CAUSE_ONLY(DW_ERR_FRAMING, "the symbol's frame could not be followed", "Failed to frame the Lumaglyph image"),
    DW_CAUSE_ONLY(DW_ERR_CHECK_VALUE, "wrong password, or the data was altered", "Password to decode data is wrong"),
    DW_WITH_REMEDY(DW_ERR_IMAGE, "the image is not readable", "give a scan as PNG, TIFF, BMP or another image format",
                   "Wrong image type"),
    DW_WITH_REMEDY(DW_ERR_STEEP_VIEW, "the symbol was seen at too steep an angle",
                   "hold the camera straight over the page", "The symbol was seen at too steep an angle"),
    DW_WITH_REMEDY(DW_ERR_BLURRED, "the photo is too blurred", "hold the camera steady and let it focus",
                   "The photo is too blurred"),
    DW_CAUSE_ONLY(DW_ERR_RESOLUTION, "unsupported pair of scan and print resolution", nullptr),
    DW_CAUSE_ONLY(DW_ERR_CHARS_PER_LINE, "characters per line must be 4 to 84 and a multiple of 4", nullptr),
    DW_CAUSE_ONLY(DW_ERR_TOO_LONG, "the payload does not fit a symbol of this size", nullptr),
    DW_CAUSE_ONLY(DW_ERR_DRAWING, "a drawing resource could not be created", nullptr),
    DW_CAUSE_ONLY(DW_ERR_BITMAP, "the bitmap is not monochrome of the required size", nullptr),
    DW_WITH_REMEDY(DW_ERR_TOO_WIDE, "the symbol is wider than the printable area",
                   "choose a smaller symbol, or larger paper", nullptr),
    DW_WITH_REMEDY(DW_ERR_TOO_HIGH, "the symbol is higher than the printable area",
                   "choose a smaller symbol, or larger paper", nullptr),
    DW_WITH_REMEDY(DW_NO_FRAME, "no symbol found on the page",
                   "scan the whole symbol with its frame and some white around it, at 300 dpi or more", nullptr),
    DW_WITH_REMEDY(DW_NO_SYMBOL, "no symbol on the page (it holds text or pictures)",
                   "check that this is the page that holds the symbol, or scan it at a higher resolution",
                   "No symbol on the page (it holds text or pictures)"),
    DW_WITH_REMEDY(DW_ERR_NO_CHARS_PER_LINE, "the characters per line could not be established",
                   "give the characters per line with -c, or the print and scan resolutions with -p and -s", nullptr),
    DW_CAUSE_ONLY(DW_ERR_FRAMER_MEMORY, "not enough memory to locate the symbol", nullptr),
    DW_CAUSE_ONLY(DW_ERR_PARTS_MISSING, "parts of the document are missing", "Parts of the document are missing"),
    DW_WITH_REMEDY(DW_ERR_WRITE, "the file could not be written",
                   "check that its folder exists, is writable and has room", nullptr),
    DW_CAUSE_ONLY(DW_ERR_PART_TRAILER, "a part of a document whose description does not hold together",
                  "Part of a document whose description does not hold together"),
    DW_WITH_REMEDY(DW_ERR_PART_FILE, "the part file is damaged, cut short or of an unknown format",
                   "read its page again into a part file", nullptr),
    DW_WITH_REMEDY(DW_ERR_NOT_DOCUMENT, "the symbol read, but holds bare bytes rather than a document",
                   "read its payload as it is (dotweave decode --raw, or the symbols' payloads)", nullptr),
    DW_CAUSE_ONLY(DW_ERR_OTHER_DOCUMENT, "the symbol belongs to another document than the others",
                  "Symbols of different documents"),
};

// Stands apart from kEntries, so ResultEntries neither counts nor lists it. Its code is 0 whatever
// was asked, so a caller that wants to show the number must use its own.
const ResultEntry kUnexpected = DW_CAUSE_ONLY(0, "unexpected failure", nullptr);

// Has no remedy or report line, as these texts are given only as they stand.
struct UnpackEntry {
    int32_t code;
    const char *text;
};

// While unpacking, a code can mean something narrower than in kEntries: DW_ERR_CANCELLED is
// "cancelled" there but "no password was given" here. DW_ERR_DECOMPRESS and DW_NOT_COMPRESSED read
// the same on purpose of one message for damaged data.
const UnpackEntry kUnpackEntries[] = {
    {DW_ERR_CHECK_VALUE, "the password is wrong"},
    {DW_ERR_CANCELLED, "no password was given"},
    {DW_ERR_MEMORY, "not enough memory to expand the document"},
    {DW_ERR_DECOMPRESS, "the document could not be decompressed (the symbol holds damaged data)"},
    {DW_NOT_COMPRESSED, "the document could not be decompressed (the symbol holds damaged data)"},
};

#undef DW_WITH_REMEDY
#undef DW_CAUSE_ONLY

} // namespace

// Always gives an entry, so callers need no null check: a code that is not in the table gets
// kUnexpected.
const ResultEntry &ResultEntryOf(int32_t code) {
    for (const ResultEntry &entry : kEntries)
        if (entry.code == code) return entry;
    return kUnexpected;
}

// `count` must not be null. It is worked out from the array's size, so a new entry in kEntries is
// counted without a change here. The array stays the library's own.
const ResultEntry *ResultEntries(int *count) {
    *count = int(sizeof kEntries / sizeof kEntries[0]);
    return kEntries;
}

// Null for a code outside the five listed, DW_ERR_HEADER_CRC for example, so the caller must check
// and take its wording elsewhere, such as from ResultEntryOf.
const char *UnpackFailureText(int32_t code) {
    for (const UnpackEntry &entry : kUnpackEntries)
        if (entry.code == code) return entry.text;
    return nullptr;
}

} // namespace dw

// The text is constant and must not be freed. An unknown code gives "unexpected failure" rather
// than null.
extern "C" DW_API const char *dw_result_text(int32_t code) { return dw::ResultEntryOf(code).text; }
