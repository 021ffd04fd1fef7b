#pragma once
/* What the output list says about an extracted document, and whether opening it would
 * run it. */
#include <cstdint>
#include <string>

namespace dw {

/* "File: NAME\nSize: K.B": whole kibibytes, a point, and the bytes left over (0 to 1023),
 * so 1,536 bytes are "1.512". */
std::string EntryLabel(const std::string &fileName, uint64_t size);

/* True for a file that opening would run rather than show: the names ending in .com,
 * .exe, .pif or .bat (any case), desktop entries, shell scripts and AppImages by their
 * names, and any file with an execute bit or starting with "#!" or an ELF header. */
bool IsExecutableName(const std::string &path);

} // namespace dw
