/* Dotweave's document library, libdotweave: whole documents on sheets of symbols and back.
 * Every function is safe to call from several threads at once; nothing is kept between
 * calls but what the caller's handles hold. */
#ifndef DOTWEAVE_DOCUMENT_H
#define DOTWEAVE_DOCUMENT_H

#include "dotweave/dotweave.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Results of a document beyond those of dotweave.h. */
enum {
    DW_ERR_PARTS_MISSING = -30,  /* parts of a document in parts were not read */
    DW_ERR_OTHER_DOCUMENT = -31  /* the symbols belong to more than one document */
};

/* The library's version, "MAJOR.MINOR.PATCH", the same as the command's and the package's. */
DW_API const char *dw_version(void);

/* What a result means, in plain words, followed by what to do about it where there is
 * something to do: "no symbol found on the page; scan the whole symbol ...". Never null;
 * a code the library does not know is an "unexpected failure". The text is constant. */
DW_API const char *dw_result_text(int32_t code);

#ifdef __cplusplus
}
#endif

#endif
