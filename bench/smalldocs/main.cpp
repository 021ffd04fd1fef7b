/* smalldocs_bench: documents of 0 to 2,000 bytes encoded with the dotweave command's defaults to
 * a PDF page, rendered at 300 dpi (poppler, Ghostscript), turned, blurred, given noise and
 * written as JPEG with GraphicsMagick, and read back with dotweave decode; the QR code of the
 * same bytes, as large on the same page, down the same road and read by ZXing-C++ and zbar.
 * Prints a Markdown table; asserts nothing. */
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>

#include "bench/paper/pool.h"
#include "bench/smalldocs/table.h"
#include "bench/smalldocs/trial.h"

namespace {

struct Options {
    int seeds = 20;
    int jobs = 4;
    smalldocs::TrialOptions trial;
};

bool Parse(int argc, char **argv, Options *o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool value = i + 1 < argc;
        if (a == "--seeds" && value)
            o->seeds = std::atoi(argv[++i]);
        else if (a == "--jobs" && value)
            o->jobs = std::atoi(argv[++i]);
        else if (a == "--keep" && value)
            o->trial.keep = argv[++i];
        else if (a == "--poppler-only")
            o->trial.ours = {smalldocs::Renderer::Poppler};
        else
            return false;
    }
    return o->seeds > 0 && o->jobs > 0;
}

bool ToolsPresent() {
    for (const char *tool : {"qrencode", "zbarimg", "ZXingReader", "pdftoppm", "gs", "gm"}) {
        const std::string probe = std::string("command -v ") + tool + " > /dev/null 2>&1";
        if (std::system(probe.c_str()) != 0) {
            std::fprintf(stderr, "smalldocs_bench: %s is not on the PATH (scripts/setup.sh installs it)\n", tool);
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    Options options;
    if (!Parse(argc, argv, &options)) {
        std::fprintf(stderr,
                     "usage: smalldocs_bench [--seeds N (20)] [--jobs N (4)] [--keep DIR] [--poppler-only]\n"
                     "  --keep DIR      copy the first failing page of each kind (ours on each road, QR) to DIR\n"
                     "  --poppler-only  render our pages with poppler only (no Ghostscript column)\n");
        return 2;
    }
    if (!ToolsPresent()) return 1;
    std::deque<smalldocs::Row> rows;
    for (const smalldocs::DocumentKind &kind : smalldocs::AllKinds()) rows.emplace_back().kind = kind;
    std::vector<std::function<void()>> tasks;
    for (smalldocs::Row &row : rows)
        for (int seed = 1; seed <= options.seeds; ++seed)
            tasks.push_back([&options, &row, seed] { smalldocs::RunTrial(options.trial, uint32_t(seed), &row); });
    paper::RunParallel(tasks, options.jobs);
    std::fputs(smalldocs::Table(rows, options.trial, options.seeds).c_str(), stdout);
    int status = 0;
    for (const smalldocs::Row &row : rows)
        if (!row.error().empty()) {
            std::fprintf(stderr, "smalldocs_bench: %s: %s\n", smalldocs::KindLabel(row.kind).c_str(),
                         row.error().c_str());
            status = 1;
        }
    return status;
}
