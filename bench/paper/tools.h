/* Running the peers' command-line tools. */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace paper {

/* Runs `command` through the shell with `input` on its standard input (when not empty) and
 * returns its exit status; its standard output goes to *output. */
int RunTool(const std::string &command, const std::vector<uint8_t> &input, std::vector<uint8_t> *output);

/* A fresh folder for one trial's files, removed with its files when the object goes. */
class TrialDir {
public:
    TrialDir();
    ~TrialDir();
    TrialDir(const TrialDir &) = delete;
    TrialDir &operator=(const TrialDir &) = delete;
    std::string File(const char *name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

/* Whether every tool the peers need is on the PATH; names the missing ones in *missing. */
bool PeerToolsPresent(std::string *missing);

} // namespace paper
