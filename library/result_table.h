#pragma once
/* The one table of what results mean, for the library, the command and the reader program. */
#include <cstdint>

namespace dw {

struct ResultEntry {
    int32_t code;
    const char *cause;      /* in plain words: "no symbol found on the page" */
    const char *remedy;     /* what to do about it, or null */
    const char *text;       /* the cause, then "; " and the remedy where there is one */
    const char *statusLine; /* the reader program's own status line for it, or null */
};

/* The entry of a code; a code without one has the entry of an unexpected failure, whose
 * code is 0. */
const ResultEntry &ResultEntryOf(int32_t code);

/* Every code of the table, for whoever must go through them all. */
const ResultEntry *ResultEntries(int *count);

/* What a result of unpacking a document (the trailer split off, the payload decrypted and
 * expanded) says of the document, in plain words: "the password is wrong"; null for a code
 * that unpacking gives only when the data is no document at all. */
const char *UnpackFailureText(int32_t code);

} // namespace dw
