#pragma once
/* The reader program's working directory: it holds the extracted document, the scanned
 * page and the report, and nothing else of anyone's. */
#include <string>

namespace dw {

/* Creates the directory with mode 0700 when it is missing and narrows an existing one of
 * ours to 0700. False with *error when the path is a link, not a directory, or someone
 * else's: decrypted documents must not land where others can read them. */
bool PrepareWorkingDirectory(const std::string &path, std::string *error);

/* Deletes every file in the directory and, recursively, in its subdirectories; names that
 * begin with "." stay, directories stay, and no link is followed (a link is deleted as a
 * file). Failures are ignored. */
void ClearDirectoryFiles(const std::string &path);

} // namespace dw
