/* Building a page row by row the way GraphicsMagick turned any image into a page, so
 * that the format decoders give the same page for the same file: grey is the Rec. 601
 * intensity of its 16-bit colour, alpha is laid over white paper, a 1-bit image stays
 * 1-bit, a grey one of more bits stays 8-bit whatever its pixels, and a colour image
 * whose every pixel is pure black or white becomes a 1-bit page. A colour page whose ink
 * stands out more in one of its channels becomes that channel instead. */
#ifndef DW_IMAGING_GREY_ROWS_H
#define DW_IMAGING_GREY_ROWS_H

#include <cstdint>
#include <vector>

#include "imaging/page_image.h"

namespace dw {

/* Grey of a colour with 16-bit channels: GraphicsMagick's integer intensity
 * (306 R + 601 G + 117 B) / 1024, then its 16-to-8-bit step, which truncates. */
inline uint8_t GreyOf16(uint32_t r, uint32_t g, uint32_t b) {
    return uint8_t(((r * 306u + g * 601u + b * 117u) >> 10) / 257u);
}

/* The same for 8-bit channels, widened as the 16-bit decoder widens them (times 257). */
inline uint8_t GreyOf8(uint32_t r, uint32_t g, uint32_t b) { return GreyOf16(r * 257u, g * 257u, b * 257u); }

/* Grey over white paper by its 8-bit alpha (255 opaque). */
inline uint8_t OverWhite(uint32_t grey, uint32_t alpha) {
    return uint8_t((grey * alpha + 255u * (255u - alpha) + 127u) / 255u);
}

/* What the file stores: 1-bit, grey of more bits, or colour (palettes included). */
enum class StoredAs { kBilevel, kGrey, kColour };

/* An 8-bit page being filled; Finish makes it 1-bit for a 1-bit file, and for a colour
 * file when every pixel was pure black or white before its alpha was applied. */
class GreyRows {
public:
    GreyRows(int32_t width, int32_t height, StoredAs stored);
    uint8_t *Row(int32_t y) { return page_.pixels.data() + size_t(y) * size_t(page_.width); }
    PageImage &page() { return page_; }
    /* A pixel that is not pure black or white was met. */
    void NotBilevel() { bilevel_ = false; }
    /* The channels of a colour pixel, 8 bits each and over white paper: Finish makes the
     * page of the one in which the ink stands out most instead of the intensity, when one
     * holds a quarter more contrast (ink_grey.h). */
    void Channels(int32_t y, int32_t x, uint8_t r, uint8_t g, uint8_t b) {
        if (channels_.empty()) channels_.resize(page_.pixels.size() * 3);
        uint8_t *c = &channels_[(size_t(y) * size_t(page_.width) + size_t(x)) * 3];
        c[0] = r, c[1] = g, c[2] = b;
    }
    /* Looks at the rows themselves (for colour decoded straight into grey rows). */
    void CheckBilevel();
    /* The page, 1-bit (grey below 128 black) when bilevel. */
    void Finish(PageImage *out);

private:
    void TakeInkChannel();

    PageImage page_;
    bool bilevel_;
    std::vector<uint8_t> channels_; /* red, green, blue of every pixel of a colour file */
};

} // namespace dw

#endif
