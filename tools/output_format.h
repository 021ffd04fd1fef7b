#pragma once
/* The outputs encode writes, told apart by the extension before any work is done. */
#include <string>

namespace dw::cli {

/* True for "-" (PNG) and the extensions of the 1-bit images and the pages encode writes;
 * otherwise false with a message that lists them. */
bool EncodeOutputKnown(const std::string &path, std::string *error);

} // namespace dw::cli
