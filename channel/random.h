/* The channel's one source of chance: reproducible from a seed on every
 * platform (the standard fixes mt19937's sequence, not its distributions). */
#ifndef DW_CHANNEL_RANDOM_H
#define DW_CHANNEL_RANDOM_H

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

namespace dw::channel {

class Random {
public:
    explicit Random(uint32_t seed) : engine_(seed) {}

    /* Uniform in [0, 1). */
    double Uniform() { return double(engine_() >> 5) * (1.0 / 134217728.0); }
    double Uniform(double low, double high) { return low + (high - low) * Uniform(); }

    /* Standard normal, by Box-Muller. */
    double Normal() {
        if (haveSpare_) {
            haveSpare_ = false;
            return spare_;
        }
        const double u = 1.0 - Uniform(), v = Uniform();
        const double r = std::sqrt(-2.0 * std::log(u));
        spare_ = r * std::sin(2.0 * std::numbers::pi * v);
        haveSpare_ = true;
        return r * std::cos(2.0 * std::numbers::pi * v);
    }

private:
    std::mt19937 engine_;
    double spare_ = 0;
    bool haveSpare_ = false;
};

} // namespace dw::channel

#endif
