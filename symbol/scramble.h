#pragma once
#include <cstddef>
#include <cstdint>

namespace dw {

/* The key writer and reader XOR over the payload, one character per byte, repeating
 * every 10 bytes. Changing it makes every printed symbol unreadable. */
inline constexpr char kScrambleKey[11] = "wEaVe4dOtS";

/* XORs data[i] with key[i mod 10]; its own inverse, and any prefix undoes on its own. */
void Scramble(uint8_t *data, size_t length);

} // namespace dw
