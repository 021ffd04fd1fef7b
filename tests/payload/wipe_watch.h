#pragma once
/* Watches secrets being cleared: records every WipeSecret, and notices a heap block that
 * is freed while it still holds a piece of a secret (the copy a growing string leaves). */
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace dw::test {

struct Wipe {
    const uint8_t *at;
    size_t size;
    bool zero; /* read back as all zeros right after the wipe */
};

/* One at a time. Secrets should be distinctive text of 6 bytes or more: a freed block that
 * holds any 6 consecutive bytes of one counts as a leak. They are taken as views, so that
 * no copy of them is freed while the watch looks; keep the test's own copies alive. */
class WipeWatch {
public:
    explicit WipeWatch(std::initializer_list<std::string_view> secrets = {});
    ~WipeWatch();
    WipeWatch(const WipeWatch &) = delete;
    WipeWatch &operator=(const WipeWatch &) = delete;

    const std::vector<Wipe> &Wipes() const { return wipes_; }
    /* Whether one wipe covered all of [at, at + size). */
    bool Covered(const void *at, size_t size) const;
    /* Wipes of exactly size bytes. */
    size_t CountOfSize(size_t size) const;
    /* Whether [at, at + size) holds any piece of a secret. */
    bool Holds(const void *at, size_t size) const;
    /* Freed heap blocks that still held a piece of a secret. */
    size_t Leaks() const { return leaks_; }

    /* Called by the hooks. */
    void OnWipe(const void *at, size_t size);
    void OnFree(const void *block, size_t size);

private:
    std::vector<std::string> secrets_;
    std::vector<Wipe> wipes_;
    size_t leaks_ = 0;
};

} // namespace dw::test
