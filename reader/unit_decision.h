#pragma once
#include <cstdint>

namespace dw {

/* Search displacements tried around a unit's expected position, in order. */
struct Offset {
    int8_t dx, dy;
};
extern const Offset kSearchOffsets[62];

/* Type of a reading: 0 both codewords correct, 2 upper correct and lower wrong, 32 upper
 * wrong and lower correct, 34 both wrong. */
int UnitType(const uint8_t b[8]);

/* Writes a reading of type t into the six data lines of one column from pos: the upper
 * line group gets its final status weighed against the earlier (provisional) reading, the
 * lower one the provisional status t. */
void StoreUnit(uint8_t *data, uint8_t *status, uint32_t pos, uint32_t chars, const uint8_t b[8], int t,
               bool firstBand);

/* Accepted final statuses: the byte was read with a correct codeword at least once. */
bool AcceptedStatus(uint8_t code);

/* A data line passes when at most 3N/20 of its N status bytes are not accepted. */
bool RowCheck(const uint8_t *status, uint32_t chars);

} // namespace dw
