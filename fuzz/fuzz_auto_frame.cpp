/* AutoFrame on any small page: it must stay inside the image and report 0 to 10 frames, and
 * none at all for a pixel type other than 1 or 8. */
#include "dotweave/framing.h"
#include "fuzz/page_input.h"

#include <cstdlib>

/* Layout: u8 type choice (7 of 8 values keep the page's type, the last passes type 4),
 * then the page (page_input.h), whose 1-bit rows hold only the bytes AutoFrame reads. */
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    dw::fuzz::FuzzInput in(data, size);
    const bool unsupported = in.Take<uint8_t>() % 8 == 7;
    const dw::fuzz::PageInput page = dw::fuzz::TakePage(in, dw::fuzz::kMostFuzzSide, true);
    const int32_t type = unsupported ? 4 : int32_t(page.bitsPerPixel);
    FrameCorners candidates[DW_MAX_FRAMES];
    int16_t count = -1;
    const int32_t result = AutoFrame(page.pixels.data(), int32_t(page.width), int32_t(page.height),
                                     int32_t(page.bytesPerLine), type, candidates, &count);
    /* an empty page comes with no pixels at all: a null image, which is a bad request */
    const bool nullImage = page.pixels.empty() && !unsupported;
    if (result != DW_OK && result != DW_ERR_FRAMER_MEMORY && !(nullImage && result == DW_ERR_BAD_REQUEST))
        std::abort();
    /* count stays -1 only when no working image was made */
    if (count < -1 || count > DW_MAX_FRAMES) std::abort();
    if (unsupported && count > 0) std::abort();
    return 0;
}
