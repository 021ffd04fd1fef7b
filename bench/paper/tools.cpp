/*
 * Runs command line tools through the shell and provides temporary folders that last as long as
 * their TrialDir object. RunTool feeds the input from a file and takes the output through a pipe,
 * so a tool that writes before it has read everything cannot deadlock with its caller.
 */
#include "bench/paper/tools.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace paper {

int RunTool(const std::string &command, const std::vector<uint8_t> &input, std::vector<uint8_t> *output) {
    TrialDir dir;
    std::string line = command;
    if (!input.empty()) {
        const std::string in = dir.File("stdin");
        std::ofstream(in, std::ios::binary)
            .write(reinterpret_cast<const char *>(input.data()), std::streamsize(input.size()));
        line += " < '" + in + "'";
    } else {
        line += " < /dev/null";
    }
    line += " 2>/dev/null";
    output->clear();
    FILE *pipe = popen(line.c_str(), "r");
    if (!pipe) return -1;
    uint8_t buffer[65536];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output->insert(output->end(), buffer, buffer + n);
    const int status = pclose(pipe);
    // Follows the shell's convention: exit code 3 gives 3, and death by signal 9 gives 128 + 9 =
    // 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

TrialDir::TrialDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dw-paper-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    path_ = pattern;
}

TrialDir::~TrialDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

bool PeerToolsPresent(std::string *missing) {
    missing->clear();
    for (const char *tool : {"qrencode", "zbarimg", "ZXingReader", "dmtxwrite", "dmtxread"}) {
        const std::string probe = std::string("command -v ") + tool + " > /dev/null 2>&1";
        if (std::system(probe.c_str()) != 0) *missing += std::string(missing->empty() ? "" : " ") + tool;
    }
    return missing->empty();
}

} // namespace paper
