#include "payload/wipe.h"

#include <sodium.h>

#include <atomic>

namespace dw {
namespace {

std::atomic<WipeObserver> observer{nullptr};

} // namespace

void WipeSecret(void *data, size_t size) {
    if (!data || size == 0) return;
    sodium_memzero(data, size);
    if (WipeObserver watch = observer.load(std::memory_order_acquire)) watch(data, size);
}

void WipeSecret(std::string *text) {
    text->resize(text->capacity()); /* no reallocation: the spare bytes become part of it */
    WipeSecret(text->data(), text->size());
    text->clear();
}

void SetWipeObserver(WipeObserver watch) { observer.store(watch, std::memory_order_release); }

} // namespace dw
