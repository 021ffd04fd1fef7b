#pragma once
/* Where a monochrome bitmap has ink: the box around its black pixels. */
#include "dotweave/dotweave.h"

#include <cstdint>

namespace dw {

struct InkBox {
    int32_t left = 0, top = 0, right = 0, bottom = 0; /* pixels; right and bottom exclusive */
    bool empty() const { return right <= left || bottom <= top; }
};

InkBox InkBounds(const MonoBitmap &bitmap);

} // namespace dw
