/* The bytes of one image file as the decoders take them: a regular file is read where it
 * lies, a pipe or standard input is read into memory first (it cannot seek), and a
 * buffer given by the caller is used as it is. No source holds more than
 * kMaxImageFileBytes. */
#ifndef DW_IMAGING_IMAGE_BYTES_H
#define DW_IMAGING_IMAGE_BYTES_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "imaging/page_image.h"

namespace dw {

class ImageBytes {
public:
    ImageBytes(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    ImageBytes(const ImageBytes &) = delete;
    ImageBytes &operator=(const ImageBytes &) = delete;
    ~ImageBytes();

    /* Opens the file ("-": standard input). kNone, or why not with *error. */
    static LoadFailure Open(const std::string &path, ImageBytes *out, std::string *error);
    ImageBytes() = default;

    /* Up to `size` bytes from the current position; the count read. */
    size_t Read(void *to, size_t size);
    bool Seek(uint64_t position);
    uint64_t Tell() const { return position_; }
    uint64_t Size() const { return size_; }
    /* The first bytes of the file, at most `size`, without moving the position. */
    size_t Peek(uint8_t *to, size_t size);
    /* The whole file in memory (read from a file when it lies there), for decoders
     * that take a buffer only. */
    bool Whole(const uint8_t **data, size_t *size, std::string *error);

private:
    std::FILE *file_ = nullptr;
    std::vector<uint8_t> owned_;
    const uint8_t *data_ = nullptr;
    uint64_t size_ = 0;
    uint64_t position_ = 0;
};

} // namespace dw

#endif
