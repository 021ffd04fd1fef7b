/* The reader program against `dotweave decode` on the page the issue of a frozen window
 * named: a symbol of 29,304 bytes printed and scanned through the simulated channel, its
 * right half cut away with GraphicsMagick, which no read can restore and which gives
 * thousands of status lines. The window (on Qt's offscreen platform, with the tests' fake
 * desktop) reads it as a person's Open would; the command reads it as `decode -v` does,
 * its lines written to a file. Prints the median wall and CPU time of each over five runs,
 * the status lines of each and the ratio; asserts nothing. */
#include "app/main_window.h"
#include "tests/app/fake_desktop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kRuns = 5;

double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool Run(const std::string &command) {
    const int status = std::system(command.c_str());
    return status != -1;
}

/* The half page, made with the project's tools and GraphicsMagick; its path, or "". */
std::string MakeHalfPage(const QTemporaryDir &dir) {
    const std::string d = dir.path().toStdString();
    std::mt19937 random(23);
    std::string bytes(29304, '\0');
    for (char &b : bytes) b = char(random());
    FILE *f = std::fopen((d + "/contract.bin").c_str(), "wb");
    if (!f) return {};
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    if (!Run(std::string(DOTWEAVE_TOOL) + " encode '" + d + "/contract.bin' -o '" + d + "/symbol.png' 2>/dev/null") ||
        !Run(std::string(DWCHANNEL_TOOL) + " '" + d + "/symbol.png' '" + d + "/scan.png'") ||
        !Run("W=$(gm identify -format %w '" + d + "/scan.png'); H=$(gm identify -format %h '" + d +
             "/scan.png'); gm convert '" + d + "/scan.png' -fill white -draw \"rectangle $((W/2)),0 $W $H\" '" + d +
             "/half.png'"))
        return {};
    return d + "/half.png";
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("HOME", dir.filePath("home").toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    QApplication application(argc, argv);
    const std::string page = MakeHalfPage(dir);
    if (page.empty()) return std::fprintf(stderr, "program_read_bench: the page could not be made\n"), 1;

    std::vector<double> commandWall, commandCpu, programWall, programCpu;
    int commandLines = 0, programLines = 0;
    const std::string lines = dir.filePath("lines.txt").toStdString();
    for (int k = 0; k < kRuns; ++k) {
        QElapsedTimer wall;
        const double cpu = CpuSeconds(RUSAGE_CHILDREN);
        wall.start();
        Run(std::string(DOTWEAVE_TOOL) + " decode -v '" + page + "' -o '" + dir.path().toStdString() + "' 2>'" +
            lines + "'");
        commandWall.push_back(double(wall.nsecsElapsed()) / 1e9);
        commandCpu.push_back(CpuSeconds(RUSAGE_CHILDREN) - cpu);
        commandLines = 0;
        if (FILE *f = std::fopen(lines.c_str(), "r")) {
            for (int c; (c = std::fgetc(f)) != EOF;) commandLines += c == '\n';
            std::fclose(f);
        }

        dw::test::FakeDesktop desktop;
        dw::app::MainWindow window(desktop, std::make_unique<dw::app::Scanner>(), dir.filePath("~lgtmrd"));
        window.show();
        const double ownCpu = CpuSeconds(RUSAGE_SELF);
        wall.restart();
        window.ReadFile(QString::fromStdString(page));
        while (window.busy()) QTest::qWait(5);
        programWall.push_back(double(wall.nsecsElapsed()) / 1e9);
        programCpu.push_back(CpuSeconds(RUSAGE_SELF) - ownCpu);
        programLines = window.statusList()->count();
    }
    std::printf("half symbol page (29,304-byte document, right half cut away), median of %d runs\n", kRuns);
    std::printf("  dotweave decode -v : %6.2f s wall, %6.2f s CPU, %d status lines (with its last)\n",
                Median(commandWall), Median(commandCpu), commandLines);
    std::printf("  LumaglyphRead      : %6.2f s wall, %6.2f s CPU, %d status lines\n", Median(programWall),
                Median(programCpu), programLines);
    std::printf("  program / command  : %6.2f (wall)\n", Median(programWall) / Median(commandWall));
    return 0;
}
