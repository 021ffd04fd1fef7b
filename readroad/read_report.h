#pragma once
/* The report of a read: the status lines as a text file a person can keep or print. */
#include <cstdint>
#include <string>
#include <vector>

namespace dw {

inline constexpr const char *kReportName = "lgrread.txt";

/* Writes the lines, each followed by "\r\n" and nothing else, as kReportName in the
 * directory, replacing an earlier report (mode 0600, no link followed). 1, or the safe
 * writer's failure (-5, 0). */
int32_t WriteReadReport(const std::string &directory, const std::vector<std::string> &lines);

} // namespace dw
