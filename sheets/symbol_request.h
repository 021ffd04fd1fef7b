#pragma once
/* The writer's request record for a symbol of the options. */
#include "dotweave/writer.h"
#include "sheets/sheet_options.h"

#include <cstdint>

namespace dw::sheets {

/* Fills the record's request fields. Without a width, height or characters per line the
 * symbol is made as near to square as the payload allows. */
int32_t PrepareRequest(const SymbolOptions &options, uint32_t payloadLength, GridParams *params);

} // namespace dw::sheets
