/* Whole files in memory; "-" is standard input or output. */
#ifndef DW_IMAGING_FILE_BYTES_H
#define DW_IMAGING_FILE_BYTES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dw {

enum class FileRead { kOk, kFailed, kTooLarge };

/* Reads at most maxBytes; a longer file or stream is kTooLarge after maxBytes + 1
 * bytes, so /dev/zero or an endless pipe costs no more than that. */
FileRead ReadFileBytes(const std::string &path, size_t maxBytes, std::vector<uint8_t> *bytes, std::string *error);
/* A file gets `mode` (less the umask); 0600 keeps a decoded document private. It is written
 * beside its name and renamed when complete (support/output_file.h). On standard output a
 * failure is said in *error and what was not written is dropped from the stream, whose
 * error is cleared: the failure is then said once. */
bool WriteFileBytes(const std::string &path, const void *data, size_t size, std::string *error, unsigned mode = 0666);

/* "cannot write standard output: why" for the errno of a failed write ("it is closed"). */
std::string StandardOutputFailure(int error);

/* The lower-case text after the last dot of the file name, "" when none. */
std::string FileExtension(const std::string &path);

} // namespace dw

#endif
