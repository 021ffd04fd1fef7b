#pragma once
/* Zero-filled work areas of one AutoFrame call, released when their owner goes. */
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace dw {

/* How many bytes one call may still obtain; lets tests run a call short of memory. */
struct MemoryBudget {
    size_t left = SIZE_MAX;

    bool Take(size_t bytes) {
        if (bytes > left) return false;
        left -= bytes;
        return true;
    }
};

/* Work areas of a page's size are obtained aligned to 2 MiB and marked for huge pages: a
 * fresh area costs one fault a huge page instead of one every 4 KiB, which on a 600 dpi page
 * is a large part of the call (where the system has no huge pages the mark does nothing). */
void *ObtainArea(size_t bytes, bool zeroed);
void ReleaseArea(void *area);

template <typename T>
class Buffer {
    static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>,
                  "work areas hold plain values");

public:
    /* A request for zero entries counts as a failure, as does an exhausted budget. Unless
     * `zeroed` is false (for an owner that writes every entry before reading it), the
     * entries start at zero. */
    bool Obtain(size_t count, MemoryBudget &budget, bool zeroed = true) {
        Release();
        if (count == 0 || count > SIZE_MAX / sizeof(T) || !budget.Take(count * sizeof(T))) return false;
        data_.reset(static_cast<T *>(ObtainArea(count * sizeof(T), zeroed)));
        if (!data_) return false;
        size_ = count;
        return true;
    }
    void Release() {
        data_.reset();
        size_ = 0;
    }
    bool Valid() const { return data_ != nullptr; }
    size_t Size() const { return size_; }
    T *Data() { return data_.get(); }
    const T *Data() const { return data_.get(); }
    T &operator[](size_t i) { return data_[i]; }
    const T &operator[](size_t i) const { return data_[i]; }

private:
    struct Releaser {
        void operator()(T *p) const { ReleaseArea(p); }
    };
    std::unique_ptr<T[], Releaser> data_;
    size_t size_ = 0;
};

} // namespace dw
