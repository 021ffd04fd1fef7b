#pragma once
/* Numbers as the messages write them for people. */
#include <cstdint>
#include <string>

namespace dw {

/* A comma between the thousands: "65,535". */
inline std::string GroupedNumber(uint64_t number) {
    std::string digits = std::to_string(number);
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

} // namespace dw
