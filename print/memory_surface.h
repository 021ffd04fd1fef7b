#pragma once
#include "dotweave/writer.h"

#include <cstdint>
#include <vector>

namespace dw {

/* A white 1-bit page held in memory that PrintGrid can print on. Every transfer is
 * copied into the page (clipped to it) and logged, so tests can see the bands. */
class MemorySurface {
public:
    struct Transfer {
        int32_t x, y, rows, bandHeight;
    };

    MemorySurface(int32_t width, int32_t height);
    MemorySurface(const MemorySurface &) = delete;
    MemorySurface &operator=(const MemorySurface &) = delete;

    PrintSurface *surface() { return &surface_; }
    /* The page itself, MonoBitmap convention (1 = white). */
    const MonoBitmap &page() const { return page_; }
    bool IsWhite(int32_t x, int32_t y) const;
    const std::vector<Transfer> &transfers() const { return transfers_; }

private:
    static int32_t BlitRows(void *user, int32_t x, int32_t y, const MonoBitmap *band, int32_t rows);

    std::vector<uint8_t> bits_;
    MonoBitmap page_;
    PrintSurface surface_;
    std::vector<Transfer> transfers_;
};

} // namespace dw
