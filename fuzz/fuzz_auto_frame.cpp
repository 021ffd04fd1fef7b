/* AutoFrame on any small page: it must stay inside the image and report 0 to 10 frames. */
#include "dotweave/framing.h"
#include "fuzz/page_input.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    dw::fuzz::FuzzInput in(data, size);
    const dw::fuzz::PageInput page = dw::fuzz::TakePage(in, 600);
    FrameCorners candidates[DW_MAX_FRAMES];
    int16_t count = -1;
    const int32_t result = AutoFrame(page.pixels.data(), int32_t(page.width), int32_t(page.height),
                                     int32_t(page.bytesPerLine), int32_t(page.bitsPerPixel), candidates, &count);
    /* an empty page comes with no pixels at all: a null image, which is a bad request */
    const bool nullImage = page.pixels.empty();
    if (result != DW_OK && result != DW_ERR_FRAMER_MEMORY && !(nullImage && result == DW_ERR_BAD_REQUEST)) std::abort();
    /* count stays -1 only when no working image was made */
    if (count < -1 || count > DW_MAX_FRAMES) std::abort();
    return 0;
}
