/* The driver's command line. */
#pragma once
#include <string>

#include "channel/channel.h"

namespace paper {

struct Options {
    int seeds = 50;       /* seeds per density point */
    int damageSeeds = 20; /* seeds per step of a damage ladder */
    int lightSeeds = 10;  /* seeds per distortion of the light and orientation table */
    int workers = 6;
    std::string out = "bench/results"; /* where the CSV files go */
    std::string dump;                  /* when set, the first failing page of each of our points is saved here */
    bool ours = true, peers = true, damage = true, light = true;
    bool bands = false; /* white bands at every height: only when asked for */
    dw::channel::Severity damageSeverity = dw::channel::Severity::Medium;
    int damageCell = 6; /* printer dots per cell of the damage symbols */
};

/* False (with the usage on standard error) for a bad command line. */
bool ParseOptions(int argc, char **argv, Options *out);

} // namespace paper
