/* The library's ReadDotweave: the reader with the frame locator library behind it. */
#include "reader/reader_call.h"

extern "C" DW_API int32_t ReadDotweave(ReadParams *params) {
    dw::ReaderServices services;
    services.locate = AutoFrame;
    return dw::ReadSymbol(params, services);
}
