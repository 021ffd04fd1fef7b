#pragma once
/* The parts of a document that were not read, as the command says them: every number
 * while there are a few dozen at most ("2, 5 of 6"), else runs of numbers
 * ("2–65,535 of 65,535"), and past a few dozen runs the first of them and how many more. */
#include <cstdint>
#include <string>
#include <vector>

namespace dw {

/* The most numbers listed one by one, and the most runs listed. */
inline constexpr size_t kMissingListed = 36;

/* `missing` in ascending order, of `count` parts: "2, 5 of 6". */
std::string MissingPartsText(const std::vector<uint16_t> &missing, uint32_t count);

} // namespace dw
