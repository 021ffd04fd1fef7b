#pragma once
/* The sheets a symbol page is made for, with the names printers know them by. */
#include <cstdint>

namespace dw {

enum class Paper { A4, Letter };

struct PaperSize {
    const char *name;    /* as --paper takes it */
    const char *pwgName; /* IPP media keyword */
    const char *ppdName; /* PPD PageSize choice */
    int32_t widthMm100;  /* 1/100 mm, as IPP gives media sizes */
    int32_t heightMm100;
};

inline PaperSize PaperSizeOf(Paper paper) {
    if (paper == Paper::Letter) return {"letter", "na_letter_8.5x11in", "Letter", 21590, 27940};
    return {"a4", "iso_a4_210x297mm", "A4", 21000, 29700};
}

} // namespace dw
