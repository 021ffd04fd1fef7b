#pragma once
/* The password of an encrypted document, asked of the caller's callback. */
#include "document/pack.h"
#include "library/handles.h"

namespace dw::library {

/* The reader's password callback as the unpacking asks: the bytes copied out of a buffer
 * that is wiped at once; no callback gives no password. */
PasswordSource AskCaller(const dw_reader &reader);

} // namespace dw::library
