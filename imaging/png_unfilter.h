/* Undoing PNG's row filters for images of one byte a pixel or less (8-bit grey, and the
 * packed rows of 1-bit grey, which PNG filters byte by byte). */
#ifndef DW_IMAGING_PNG_UNFILTER_H
#define DW_IMAGING_PNG_UNFILTER_H

#include <cstddef>
#include <cstdint>

namespace dw {

/* `data` holds `height` rows, each a filter type byte and then `rowBytes` bytes, as they
 * come out of the inflated image stream. Afterwards its first rowBytes * height bytes are
 * the image's rows, one after the other, without their type bytes. False, with the data
 * untouched, when a row's filter type is not one of PNG's five. */
bool UnfilterRows(uint8_t *data, size_t rowBytes, size_t height);

} // namespace dw

#endif
