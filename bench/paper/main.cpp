/* paper_bench: how densely our symbols store data and what damage they survive, beside QR code
 * and Data Matrix, all through the same simulated print-scan channel. Writes density.csv,
 * survival.csv, light.csv and run.csv into the output folder; report.py turns them into paper.md. */
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>

#include <sys/utsname.h>

#include "bench/paper/band_heights.h"
#include "bench/paper/density.h"
#include "bench/paper/light.h"
#include "bench/paper/options.h"
#include "bench/paper/survival.h"

namespace {

std::string CpuModel() {
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
    return "unknown";
}

std::FILE *Open(const std::string &path) {
    std::FILE *f = std::fopen(path.c_str(), "w");
    if (!f) std::perror(path.c_str());
    return f;
}

} // namespace

int main(int argc, char **argv) {
    paper::Options o;
    if (!paper::ParseOptions(argc, argv, &o)) return 2;
    const auto start = std::chrono::steady_clock::now();
    int misreads = 0;
    if (o.ours || o.peers) {
        std::FILE *csv = Open(o.out + "/density.csv");
        if (!csv) return 3;
        paper::WriteDensityHeader(csv);
        if (o.ours) misreads += paper::RunOurDensity(o, csv);
        if (o.peers) misreads += paper::RunPeerDensity(o, csv);
        std::fclose(csv);
    }
    if (o.damage) {
        std::FILE *csv = Open(o.out + "/survival.csv");
        if (!csv) return 3;
        paper::WriteSurvivalHeader(csv);
        misreads += paper::RunSurvival(o, csv);
        std::fclose(csv);
    }
    if (o.light) {
        std::FILE *csv = Open(o.out + "/light.csv");
        if (!csv) return 3;
        paper::WriteLightHeader(csv);
        misreads += paper::RunLight(o, csv);
        std::fclose(csv);
    }
    if (o.bands) {
        std::FILE *csv = Open(o.out + "/band-heights.csv");
        if (!csv) return 3;
        paper::WriteBandHeightsHeader(csv);
        misreads += paper::RunBandHeights(o, csv);
        std::fclose(csv);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    /* a run of the light table or the band heights alone keeps the metadata of the run the
     * other tables came from */
    const bool others = o.ours || o.peers || o.damage;
    std::FILE *run = Open(o.out + (others ? "/run.csv" : o.light ? "/light-run.csv" : "/band-run.csv"));
    if (!run) return 3;
    char date[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    utsname u{};
    uname(&u);
    std::fprintf(run,
                 "key,value\ndate,%s\nmachine,%s (%u threads) / %s %s\nworkers,%d\nseeds,%d\ndamage_seeds,%d\n"
                 "light_seeds,%d\ndamage_severity,%s\ndamage_cell,%d\nseconds,%.0f\nmisreads,%d\n",
                 date, CpuModel().c_str(), std::thread::hardware_concurrency(), u.sysname, u.release, o.workers,
                 o.seeds, o.damageSeeds, o.lightSeeds, dw::channel::SeverityTable(o.damageSeverity).name,
                 o.damageCell, seconds, misreads);
    std::fclose(run);
    std::fprintf(stderr, "%.0f s, %d misreads%s\n", seconds, misreads, misreads ? "  <<< MISREADS >>>" : "");
    return misreads ? 1 : 0;
}
