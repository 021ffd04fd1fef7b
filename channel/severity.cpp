#include <iterator>

#include "channel/channel.h"

namespace dw::channel {

namespace {

/* One row per severity, in the order of the enum. Ink and paper levels are
 * those a flatbed scanner gives for toner on office paper; dot gain is how far
 * toner spreads past the edge of a printed dot. */
constexpr SeverityParams kSeverities[] = {
    /* name      rotate  gain µm  blur  noise  paper  ink  jpeg */
    {"clean", 0.0, 0.0, 0.0, 0.0, 255, 0, 95},
    {"mild", 0.4, 8.0, 0.5, 4.0, 240, 25, 90},
    {"medium", 1.2, 15.0, 0.8, 8.0, 225, 40, 80},
    {"harsh", 2.5, 25.0, 1.1, 14.0, 205, 60, 65},
};

} // namespace

const SeverityParams &SeverityTable(Severity severity) { return kSeverities[static_cast<int>(severity)]; }

bool ParseSeverity(std::string_view name, Severity *severity) {
    for (size_t i = 0; i < std::size(kSeverities); ++i)
        if (name == kSeverities[i].name) {
            *severity = static_cast<Severity>(i);
            return true;
        }
    return false;
}

} // namespace dw::channel
