/* Reading the command's password from a file or a descriptor leaves no copy behind. */
#include "tools/password_input.h"
#include "tests/payload/wipe_watch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace dw::cli {
namespace {

/* A distinctive password of length bytes. */
std::string Secret(size_t length) {
    const std::string alphabet = "Kq7#vX2!mZ9&pL4%";
    std::string s;
    for (size_t i = 0; i < length; ++i) s += alphabet[(i * 7 + i / 16) % alphabet.size()];
    return s;
}

TEST(ReadPassword, LeavesNoCopyOnceForgotten) {
    char dir[] = "/tmp/dotweave-password-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const struct {
        const char *what;
        bool fromFile;
        size_t length;
        const char *after; /* what follows the password */
    } cases[] = {{"short, from a file", true, 12, "\n"},
                 {"long, from a file", true, 300, "\r\nsecond line\n"},
                 {"growing past the string's own buffer, from a descriptor", false, 20, "\nmore\n"},
                 {"long, from a descriptor, no line end", false, 300, ""}};
    for (const auto &c : cases) {
        const std::string secret = Secret(c.length);
        const std::string line = secret + c.after;
        PasswordSource source;
        int pipeFds[2] = {-1, -1};
        if (c.fromFile) {
            source.file = std::string(dir) + "/password";
            FILE *f = std::fopen(source.file.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fwrite(line.data(), 1, line.size(), f);
            std::fclose(f);
        } else {
            ASSERT_EQ(pipe(pipeFds), 0);
            ASSERT_EQ(write(pipeFds[1], line.data(), line.size()), ssize_t(line.size()));
            close(pipeFds[1]);
            source.fd = pipeFds[0];
        }
        std::string password, error;
        {
            test::WipeWatch watch({secret});
            ASSERT_TRUE(ReadPassword(source, "", false, &password, &error)) << c.what << ": " << error;
            EXPECT_EQ(password, secret) << c.what;
            const char *stored = password.data();
            ForgetPassword(&password);
            EXPECT_TRUE(password.empty()) << c.what;
            EXPECT_TRUE(watch.Covered(stored, secret.size())) << c.what;
            EXPECT_FALSE(watch.Holds(&password, sizeof password)) << c.what << ": the string object keeps a piece";
            EXPECT_EQ(watch.Leaks(), 0u) << c.what << ": a freed buffer kept a piece";
        }
        if (pipeFds[0] >= 0) close(pipeFds[0]);
    }
    std::system(("rm -rf '" + std::string(dir) + "'").c_str());
}

} // namespace
} // namespace dw::cli
