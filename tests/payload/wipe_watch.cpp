#include "tests/payload/wipe_watch.h"

#include "payload/wipe.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace dw::test {
namespace {

WipeWatch *active = nullptr;
bool inHook = false; /* the watch's own allocations are not looked at */

/* Six bytes: less than what a string keeps of its text in its own object after growing
 * onto the heap (seven), more than chance finds in a few freed blocks. */
constexpr size_t kPiece = 6;

void Observe(const void *at, size_t size) {
    if (active && !inHook) active->OnWipe(at, size);
}

} // namespace

WipeWatch::WipeWatch(std::initializer_list<std::string_view> secrets) : secrets_(secrets.begin(), secrets.end()) {
    wipes_.reserve(256);
    active = this;
    SetWipeObserver(Observe);
}

WipeWatch::~WipeWatch() {
    SetWipeObserver(nullptr);
    active = nullptr;
}

bool WipeWatch::Covered(const void *at, size_t size) const {
    const uint8_t *p = static_cast<const uint8_t *>(at);
    return std::any_of(wipes_.begin(), wipes_.end(),
                       [&](const Wipe &w) { return w.zero && w.at <= p && p + size <= w.at + w.size; });
}

size_t WipeWatch::CountOfSize(size_t size) const {
    return size_t(std::count_if(wipes_.begin(), wipes_.end(), [&](const Wipe &w) { return w.size == size; }));
}

void WipeWatch::OnWipe(const void *at, size_t size) {
    inHook = true;
    const uint8_t *p = static_cast<const uint8_t *>(at);
    wipes_.push_back({p, size, std::all_of(p, p + size, [](uint8_t b) { return b == 0; })});
    inHook = false;
}

bool WipeWatch::Holds(const void *at, size_t size) const {
    for (const std::string &secret : secrets_)
        for (size_t i = 0; i + kPiece <= secret.size(); ++i)
            if (memmem(at, size, secret.data() + i, kPiece)) return true;
    return false;
}

void WipeWatch::OnFree(const void *block, size_t size) {
    if (Holds(block, size)) ++leaks_;
}

} // namespace dw::test

/* Every delete of the test program passes here first, so a block still holding a secret
 * is seen before it goes back to the allocator. */
namespace {
void *Allocate(std::size_t size) {
    if (void *p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void Release(void *p) noexcept {
    if (p && dw::test::active && !dw::test::inHook) dw::test::active->OnFree(p, malloc_usable_size(p));
    std::free(p);
}
} // namespace

void *operator new(std::size_t size) { return Allocate(size); }
void *operator new[](std::size_t size) { return Allocate(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return std::malloc(size ? size : 1); }
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void *p) noexcept { Release(p); }
void operator delete[](void *p) noexcept { Release(p); }
void operator delete(void *p, std::size_t) noexcept { Release(p); }
void operator delete[](void *p, std::size_t) noexcept { Release(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { Release(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { Release(p); }
