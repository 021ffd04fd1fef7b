#pragma once
/* A document unpacked for a caller of the library, from the symbols' decoded bytes. */
#include "document/pack.h"
#include "library/handles.h"

#include <span>

namespace dw::library {

/* The document the decoded bytes hold, its password asked of the reader's callback. A
 * payload without a document trailer (bare bytes, as `encode --raw` stores) is
 * DW_ERR_NOT_DOCUMENT: the symbols read, so it is not called a damaged header. A stored
 * name that could lead a caller's file outside its folder is DW_ERR_BAD_REQUEST, as decode
 * refuses it. */
int32_t UnpackForCaller(std::span<const uint8_t> decoded, const dw_reader &reader, UnpackedDocument *out);

} // namespace dw::library
