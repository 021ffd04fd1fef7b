#pragma once
/* getopt_long tables put together from the option groups a command takes. */
#include <getopt.h>
#include <initializer_list>
#include <vector>

namespace dw::cli {

/* The command's own entries, then every group's, then the terminating entry. */
inline std::vector<struct option> JoinOptions(std::initializer_list<struct option> own,
                                              std::initializer_list<const struct option *> groups) {
    std::vector<struct option> table(own);
    for (const struct option *group : groups)
        for (const struct option *o = group; o->name; ++o) table.push_back(*o);
    table.push_back({nullptr, 0, nullptr, 0});
    return table;
}

} // namespace dw::cli
