#pragma once
/* The road benchmark's pages: one symbol scanned at 300, 600 and 1,200 dpi through the
 * project's channel and, from the same printed bitmap, through GraphicsMagick; pages without
 * a symbol. */
#include "tests/reader/plain_pages.h"

#include <cstdint>
#include <string>
#include <vector>

namespace road {

using Page = dw::test::PlainPage;

struct NamedPage {
    std::string name;
    Page page;
    std::vector<uint8_t> payload; /* empty for a page without a symbol */
};

/* The A4 symbol (84 characters, 56,490 bytes) through the channel at medium severity at
 * `scanDpi`; false when the writer or the channel refuses. */
bool ChannelPage(uint32_t scanDpi, NamedPage *out);

/* The same symbol's printed bitmap (600 dpi) on paper with a third of an inch around it,
 * brought to `scanDpi` by `gm convert` (box filter), blurred by `blur` scan pixels, its levels
 * squeezed to 12..241 and given Gaussian noise; false when gm fails. */
bool MagickPage(uint32_t scanDpi, double blur, NamedPage *out);

} // namespace road
