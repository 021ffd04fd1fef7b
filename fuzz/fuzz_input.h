#pragma once
/* Takes a fuzzer's input apart front to back: fixed fields first, the rest as data. Reading
 * past the end gives zeros, so every input means something. */
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace dw::fuzz {

class FuzzInput {
public:
    FuzzInput(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    /* The next sizeof(T) bytes, little-endian; zeros past the end. */
    template <class T>
    T Take() {
        T value{};
        const size_t n = size_ < sizeof value ? size_ : sizeof value;
        std::memcpy(&value, data_, n);
        data_ += n;
        size_ -= n;
        return value;
    }

    /* A value in [low, high], from the next sizeof(T) bytes. */
    template <class T = uint16_t>
    uint32_t TakeInRange(uint32_t low, uint32_t high) {
        return low + uint32_t(Take<T>() % (uint64_t{high} - low + 1));
    }

    /* Passes over up to n bytes. */
    void Skip(size_t n) {
        n = n < size_ ? n : size_;
        data_ += n;
        size_ -= n;
    }

    const uint8_t *Rest() const { return data_; }
    size_t RestSize() const { return size_; }
    bool Empty() const { return size_ == 0; }

private:
    const uint8_t *data_;
    size_t size_;
};

} // namespace dw::fuzz
