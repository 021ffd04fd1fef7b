#pragma once
/* The command-line tools as a user runs them: each test gets a fresh temporary folder,
 * removed afterwards, and runs shell commands in it. */
#include <gtest/gtest.h>
#include "tests/support/temp_dir.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace dw::test {

class ToolFixture : public testing::Test {
protected:
    std::string dir;

    void SetUp() override { dir = MakeTempDir("dotweave-tool"); }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    /* Runs the command in the folder without a controlling terminal, as CI does; its
     * standard error is appended to dir/stderr. The exit code, or -1 when it did not exit. */
    int Run(const std::string &command) {
        const int status = std::system(("cd " + dir + " && setsid -w " + command + " 2>>" + dir + "/stderr").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Tool() const { return DOTWEAVE_TOOL; }
#ifdef DWCHANNEL_TOOL
    std::string Channel() const { return DWCHANNEL_TOOL; }
#endif

    /* Files in the folder, by name. */
    std::vector<uint8_t> Write(const std::string &name, std::vector<uint8_t> bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        return bytes;
    }
    std::vector<uint8_t> Read(const std::string &name) {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string Text(const std::string &name) {
        const auto bytes = Read(name);
        return {bytes.begin(), bytes.end()};
    }
    bool Exists(const std::string &name) { return access((dir + "/" + name).c_str(), F_OK) == 0; }
};

} // namespace dw::test
