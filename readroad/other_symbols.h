#pragma once
/* The symbols of a page beside the one its read found: a sheet can hold several parts of a
 * document, and the reader reads one symbol of a page. */
#include "imaging/page_image.h"
#include "readroad/read_road.h"

#include <cstdint>
#include <vector>

namespace dw {

/* The frame locator's candidates on the page, grouped where they overlap (one symbol gives
 * several); when there are two groups or more, the area around each group's first candidate
 * is cut out with a margin and read on its own with the options. What every read that
 * succeeded decoded, the symbol already read among them; nothing for a page of one. */
std::vector<std::vector<uint8_t>> ReadEverySymbol(const PageImage &page, const ReadOptions &options);

} // namespace dw
