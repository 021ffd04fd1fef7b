// Building a page row by row the way GraphicsMagick turned any image into a page, so
// that the format decoders give the same page for the same file: grey is the Rec. 601
// intensity of its 16-bit colour, alpha is laid over white paper, a 1-bit image stays
// 1-bit, a grey one of more bits stays 8-bit whatever its pixels, and a colour image
// whose every pixel is pure black or white becomes a 1-bit page.
#ifndef DW_IMAGING_GREY_ROWS_H
#define DW_IMAGING_GREY_ROWS_H

#include <cstdint>

#include "imaging/page_image.h"

namespace dw {

// Grey of a colour with 16-bit channels: GraphicsMagick's integer intensity
// (306 R + 601 G + 117 B) / 1024, then its 16-to-8-bit step, which truncates.
inline uint8_t GreyOf16(uint32_t r, uint32_t g, uint32_t b)
{
    return uint8_t(((r * 306u + g * 601u + b * 117u) >> 10) / 257u);
}

// The same for 8-bit channels, widened as the 16-bit decoder widens them (times 257).
inline uint8_t GreyOf8(uint32_t r, uint32_t g, uint32_t b)
{
    return GreyOf16(r * 257u, g * 257u, b * 257u);
}

// Grey over white paper by its 8-bit alpha (255 opaque).
inline uint8_t OverWhite(uint32_t grey, uint32_t alpha)
{
    return uint8_t((grey * alpha + 255u * (255u - alpha) + 127u) / 255u);
}

// What the file stores: 1-bit, grey of more bits, or colour (palettes included).
enum class StoredAs { kBilevel, kGrey, kColour };

// An 8-bit page being filled; Finish makes it 1-bit for a 1-bit file, and for a colour
// file when every pixel was pure black or white before its alpha was applied.
class GreyRows {
public:
    GreyRows(int32_t width, int32_t height, StoredAs stored);
    uint8_t *Row(int32_t y) { return page_.pixels.data() + size_t(y) * size_t(page_.width); }
    PageImage &page() { return page_; }
    // A pixel that is not pure black or white was met.
    void NotBilevel() { bilevel_ = false; }
    // Looks at the rows themselves (for colour decoded straight into grey rows).
    void CheckBilevel();
    // The page, 1-bit (grey below 128 black) when bilevel.
    void Finish(PageImage *out);

private:
    PageImage page_;
    bool bilevel_;
};

} // namespace dw

#endif
