#pragma once
/* Clearing memory that held key material or a password. Every such buffer goes through
 * WipeSecret before it is released, so a test can watch that it happened. */
#include <cstddef>
#include <string>

namespace dw {

/* Overwrites size bytes with zeros in a way the compiler cannot drop as a dead store. */
void WipeSecret(void *data, size_t size);

/* Wipes the whole of a string's buffer, its spare capacity too, and empties it. */
void WipeSecret(std::string *text);

/* Called with every region right after WipeSecret cleared it; null (the default) for none.
 * For tests only: the symbol is hidden, and the shared libraries export no name of ours
 * but their C API. */
using WipeObserver = void (*)(const void *data, size_t size);
void SetWipeObserver(WipeObserver observer);

} // namespace dw
