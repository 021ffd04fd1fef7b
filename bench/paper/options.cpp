/*
 * Turns the argument list into Options in one pass, left to right. The flags that take a count
 * share one lambda, which reads and checks the argument after the flag. The first bad argument
 * prints the usage and ends the parse, and fields set by earlier arguments stay changed. A
 * repeated flag overwrites its earlier value.
 */
#include "bench/paper/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace paper {

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: paper_bench [options]\n"
                 "  --seeds N          seeds per density point (default 50)\n"
                 "  --damage-seeds N   seeds per step of a damage ladder (default 20)\n"
                 "  --jobs N           worker threads (default 6)\n"
                 "  --out DIR          folder of the CSV files (default bench/results)\n"
                 "  --light-seeds N    seeds per distortion of the light table (default 10)\n"
                 "  --only LIST        any of ours,peers,damage,light,bands (default the first four)\n"
                 "  --damage-severity S  channel severity of the damage ladders (default medium)\n"
                 "  --damage-cell N    printer dots per cell of the damage symbols: 3, 4, 5, 6 or 9 (default 6)\n"
                 "  --dump DIR         save the first failing page of each of our points there, and\n"
                 "                     every failing page of the damage ladders and the band heights\n");
}

} // namespace

bool ParseOptions(int argc, char **argv, Options *o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        // Moves i past the value, so the loop does not take it for an option. atoi gives 0 for
        // text without a leading number, so "--jobs x" is refused just as 0 and negative counts
        // are. Any positive cell size passes here; RunSurvival looks it up among the known cells.
        auto number = [&](int *to) {
            if (!hasValue) return false;
            *to = std::atoi(argv[++i]);
            return *to > 0;
        };
        bool ok = true;
        if (a == "--seeds")
            ok = number(&o->seeds);
        else if (a == "--damage-seeds")
            ok = number(&o->damageSeeds);
        else if (a == "--light-seeds")
            ok = number(&o->lightSeeds);
        else if (a == "--jobs")
            ok = number(&o->workers);
        else if (a == "--damage-cell")
            ok = number(&o->damageCell);
        else if (a == "--out" && hasValue)
            o->out = argv[++i];
        else if (a == "--dump" && hasValue)
            o->dump = argv[++i];
        else if (a == "--damage-severity" && hasValue)
            ok = dw::channel::ParseSeverity(argv[++i], &o->damageSeverity);
        else if (a == "--only" && hasValue) {
            // The added commas make a name match only as a whole: "ours,light" becomes
            // ",ours,light,", which holds ",light,". All five switches are reassigned, so the list
            // replaces the defaults, and one known name is enough to pass.
            const std::string list = std::string(",") + argv[++i] + ",";
            o->ours = list.find(",ours,") != std::string::npos;
            o->peers = list.find(",peers,") != std::string::npos;
            o->damage = list.find(",damage,") != std::string::npos;
            o->light = list.find(",light,") != std::string::npos;
            o->bands = list.find(",bands,") != std::string::npos;
            ok = o->ours || o->peers || o->damage || o->light || o->bands;
        } else
            ok = false;
        if (!ok) {
            Usage();
            return false;
        }
    }
    return true;
}

} // namespace paper
