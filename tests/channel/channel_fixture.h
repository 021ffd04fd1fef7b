/* Symbols for the channel tests: solid blocks and seeded patterns. */
#ifndef DW_TESTS_CHANNEL_FIXTURE_H
#define DW_TESTS_CHANNEL_FIXTURE_H

#include <cstdint>
#include <vector>

#include "channel/channel.h"
#include "tests/support/grey_at.h"

namespace dw::test {

/* The channel's names as every channel test uses them. */
using channel::ChannelOptions;
using channel::ChannelResult;
using channel::PrintAndScan;
using channel::Severity;

struct OwnedSymbol {
    std::vector<uint8_t> bits;
    MonoBitmap bitmap{};
};

/* A width x height block, all black or all white. */
OwnedSymbol SolidSymbol(int32_t width, int32_t height, bool black);
/* A width x height seeded random pattern inside a two-pixel black frame. */
OwnedSymbol PatternSymbol(int32_t width, int32_t height, uint32_t seed);

} // namespace dw::test

#endif
