/*
 * Holds the settings a document is written with, from creation to release. Each setter checks all
 * its arguments before it stores the first, so a refused call returns DW_ERR_BAD_REQUEST and
 * leaves the earlier settings as they were. No setter reads what another has stored, so they can
 * be called in any order. The password is the one setting with a life cycle of its own: it is
 * wiped both when it is replaced and when the options are freed.
 */
#include "library/handles.h"
#include "payload/wipe.h"

#include <cstring>
#include <new>

namespace {

bool Within(uint32_t value, uint32_t low, uint32_t high) { return value >= low && value <= high; }

} // namespace

extern "C" {

// Gives null when there is no memory, rather than letting the allocation throw into a C caller.
DW_API dw_write_options *dw_write_options_new(void) { return new (std::nothrow) dw_write_options; }

DW_API void dw_write_options_free(dw_write_options *options) {
    if (options == nullptr) return;
    // Must come before the delete, which would return the memory with the password still in it.
    dw::WipeSecret(&options->password);
    delete options;
}

DW_API int32_t dw_write_options_set_paper(dw_write_options *options, dw_paper paper) {
    // A C caller can pass any number as the enum, so both values are tested by name; otherwise the
    // line below would take an unknown one for A4.
    if (options == nullptr || (paper != DW_PAPER_A4 && paper != DW_PAPER_LETTER)) return DW_ERR_BAD_REQUEST;
    options->sheet.page.paper = paper == DW_PAPER_LETTER ? dw::Paper::Letter : dw::Paper::A4;
    return DW_OK;
}

DW_API int32_t dw_write_options_set_margins(dw_write_options *options, uint16_t left, uint16_t top) {
    // The values are unsigned, so 0 to 2000 is the accepted range.
    if (options == nullptr || left > 2000 || top > 2000) return DW_ERR_BAD_REQUEST;
    options->sheet.page.left = left;
    options->sheet.page.top = top;
    return DW_OK;
}

DW_API int32_t dw_write_options_set_resolutions(dw_write_options *options, uint16_t print_x, uint16_t print_y,
                                                uint16_t scan) {
    /* which pairs the writer takes it says when the sheets are made */
    if (options == nullptr || print_x == 0 || print_y == 0 || scan == 0) return DW_ERR_BAD_REQUEST;
    options->sheet.symbol.printDpiX = print_x;
    options->sheet.symbol.printDpiY = print_y;
    options->sheet.symbol.scanDpi = scan;
    // Tells a scan resolution chosen by the caller from the default one, even where the two
    // numbers are equal.
    options->sheet.symbol.scanGiven = true;
    return DW_OK;
}

DW_API int32_t dw_write_options_set_symbol(dw_write_options *options, uint16_t width, uint16_t height,
                                           uint16_t chars_per_line, int32_t compact_cells) {
    // chars_per_line is 0 or a multiple of 4 from 4 to 84: 80 passes, 82 fails the remainder test
    // and 88 the range. width and height are stored as given.
    if (options == nullptr || (chars_per_line != 0 && (!Within(chars_per_line, 4, 84) || chars_per_line % 4 != 0)))
        return DW_ERR_BAD_REQUEST;
    options->sheet.symbol.width = width;
    options->sheet.symbol.height = height;
    options->sheet.symbol.charsPerLine = chars_per_line;
    options->sheet.symbol.compact = compact_cells != 0;
    return DW_OK;
}

DW_API int32_t dw_write_options_set_error_correction(dw_write_options *options, uint32_t level) {
    if (options == nullptr || level > 100) return DW_ERR_BAD_REQUEST;
    options->sheet.symbol.minEccLevel = level;
    return DW_OK;
}

DW_API int32_t dw_write_options_set_compression(dw_write_options *options, int32_t compress) {
    if (options == nullptr) return DW_ERR_BAD_REQUEST;
    options->compress = compress != 0;
    return DW_OK;
}

// A null password removes the one set before, and length is then ignored. A password that is given
// needs a length of at least 1 and no terminating zero.
DW_API int32_t dw_write_options_set_password(dw_write_options *options, const char *password, uint32_t length) {
    /* the cipher takes the password as a string: a zero byte would end it early */
    if (options == nullptr ||
        (password != nullptr && (!Within(length, 1, DW_MAX_PASSWORD) || std::memchr(password, 0, length) != nullptr)))
        return DW_ERR_BAD_REQUEST;
    return dw::library::Guarded([&] {
        // Wiped before the new one is assigned, since a shorter password would leave the tail of
        // the old one in the buffer, and a longer one could move to a new buffer and leave the old
        // behind.
        dw::WipeSecret(&options->password);
        if (password != nullptr) options->password.assign(password, length);
        return DW_OK;
    });
}

} /* extern "C" */
