/*
 * Gives decoders one way to read an image, whether it lies in an open file or in memory. Open
 * keeps a regular file's handle and has ReadFileBytes take in anything else; from then on file_
 * being null or not selects the path in Read, Seek and Whole. position_ is kept in step with the
 * file's own offset, which is why Peek and Whole go back to where they were.
 */
#include "imaging/image_bytes.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "imaging/file_bytes.h"
#include "imaging/image_limits.h"

namespace dw {

ImageBytes::~ImageBytes() {
    if (file_ != nullptr) std::fclose(file_);
}

LoadFailure ImageBytes::Open(const std::string &path, ImageBytes *out, std::string *error) {
    std::FILE *file = path == "-" ? nullptr : std::fopen(path.c_str(), "rbe");
    if (path != "-" && file == nullptr) {
        *error = "cannot open " + path + ": " + std::strerror(errno);
        return LoadFailure::kUnreadable;
    }
    struct stat st {};
    if (file != nullptr && fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode)) {
        // Judged from the size alone, before a byte is read.
        if (uint64_t(st.st_size) > kMaxImageFileBytes) {
            std::fclose(file);
            *error = path + " is larger than " + std::to_string(kMaxImageFileBytes) + " bytes";
            return LoadFailure::kTooLarge;
        }
        // The handle now belongs to *out, whose destructor closes it.
        out->file_ = file;
        out->size_ = uint64_t(st.st_size);
        return LoadFailure::kNone;
    }
    if (file != nullptr) std::fclose(file);
    /* A pipe, a device or standard input: read it once, up to the cap. */
    const FileRead read = ReadFileBytes(path, kMaxImageFileBytes, &out->owned_, error);
    if (read != FileRead::kOk) return read == FileRead::kTooLarge ? LoadFailure::kTooLarge : LoadFailure::kUnreadable;
    out->data_ = out->owned_.data();
    out->size_ = out->owned_.size();
    return LoadFailure::kNone;
}

size_t ImageBytes::Read(void *to, size_t size) {
    // Cuts the request to what is left: 100 bytes asked for at 950 of 1000 become 50. The inner
    // min keeps the subtraction from wrapping below zero.
    size = size_t(std::min<uint64_t>(size, size_ - std::min(position_, size_)));
    if (file_ != nullptr)
        size = std::fread(to, 1, size, file_);
    else if (size != 0)
        std::memcpy(to, data_ + position_, size);
    // Advances by what was really read, which may be less than asked.
    position_ += size;
    return size;
}

bool ImageBytes::Seek(uint64_t position) {
    // The end itself is a valid position; a Read there returns 0.
    if (position > size_) return false;
    if (file_ != nullptr && fseeko(file_, off_t(position), SEEK_SET) != 0) return false;
    position_ = position;
    return true;
}

size_t ImageBytes::Peek(uint8_t *to, size_t size) {
    const uint64_t at = position_;
    Seek(0);
    const size_t got = Read(to, size);
    Seek(at);
    return got;
}

bool ImageBytes::Whole(const uint8_t **data, size_t *size, std::string *error) {
    // A file is read in once; later calls find owned_ filled and hand out the same copy.
    if (file_ != nullptr && owned_.empty()) {
        owned_.resize(size_t(size_));
        const uint64_t at = position_;
        Seek(0);
        if (Read(owned_.data(), owned_.size()) != owned_.size()) {
            *error = std::string("cannot read the image file: ") + std::strerror(errno);
            owned_.clear();
            Seek(at);
            return false;
        }
        Seek(at);
    }
    *data = file_ != nullptr ? owned_.data() : data_;
    *size = size_t(size_);
    return true;
}

} // namespace dw
