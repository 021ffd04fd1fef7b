#pragma once
/* The file-dialog filters of the string table: display names and patterns, each ended
 * by "|". */
#include <string>
#include <string_view>
#include <vector>

namespace dw {

struct FileFilter {
    std::string name;    /* "BMP Files(*.bmp)" */
    std::string pattern; /* "*.bmp" */
};

/* Splits at every single-byte "|". The scan knows double-byte text: a lead byte of the
 * Shift-JIS code page (0x81-0x9F, 0xE0-0xFC) takes the byte after it along unexamined, so
 * a trail byte 0x7C stays part of its character. A name without its pattern is dropped. */
std::vector<FileFilter> SplitFilterText(std::string_view text);

} // namespace dw
