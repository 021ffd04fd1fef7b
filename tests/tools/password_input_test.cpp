/* Reading the command's password from a file or a descriptor leaves no copy behind. */
#include "tools/password_input.h"
#include "tests/support/temp_dir.h"
#include "tests/payload/wipe_watch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace dw::cli {
namespace {

/* A distinctive password of length bytes. Built in one buffer: a freed smaller one would
 * keep a piece on the heap, where the watch finds it once the block is reused. */
std::string Secret(size_t length) {
    const std::string alphabet = "Kq7#vX2!mZ9&pL4%";
    std::string s;
    s.reserve(length);
    // 7 and 16 share no factor, so each full run of 16 uses every character once, and i / 16 moves
    // the start of the next run: i = 0, 1, 2 pick indexes 0, 7, 14, and i = 16 picks 113 % 16 = 1.
    // The pattern repeats only after 256 characters, and it holds no line end that would cut the
    // password short.
    for (size_t i = 0; i < length; ++i) s += alphabet[(i * 7 + i / 16) % alphabet.size()];
    return s;
}

TEST(ReadPassword, LeavesNoCopyOnceForgotten) {
    const std::string dir = test::MakeTempDir("dotweave-password");
    const struct {
        const char *what;
        bool fromFile;
        size_t length;
        // Only the secret is expected back, so the line end and later lines must be dropped; ""
        // makes the end of input close the line.
        const char *after; /* what follows the password */
    } cases[] = {{"short, from a file", true, 12, "\n"},
                 {"long, from a file", true, 300, "\r\nsecond line\n"},
                 {"growing past the string's own buffer, from a descriptor", false, 20, "\nmore\n"},
                 {"long, from a descriptor, no line end", false, 300, ""},
                 {"the longest taken, from a file", true, kMaxPasswordBytes, "\r\n"},
                 {"the longest taken, from a descriptor", false, kMaxPasswordBytes, "\nmore\n"}};
    for (const auto &c : cases) {
        const std::string secret = Secret(c.length);
        const std::string line = secret + c.after;
        PasswordSource source;
        int pipeFds[2] = {-1, -1};
        if (c.fromFile) {
            source.file = dir + "/password";
            FILE *f = std::fopen(source.file.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fwrite(line.data(), 1, line.size(), f);
            std::fclose(f);
        } else {
            ASSERT_EQ(pipe(pipeFds), 0);
            // Nothing reads the pipe yet, so the whole line must fit its capacity or this write
            // would block for good.
            ASSERT_EQ(write(pipeFds[1], line.data(), line.size()), ssize_t(line.size()));
            // Without this close the reader would wait forever in the case with no line end.
            close(pipeFds[1]);
            source.fd = pipeFds[0];
        }
        std::string password, error;
        {
            // The watch lives in an inner scope, so it is gone before secret and line are freed;
            // their buffers hold the text too and are not what is tested.
            test::WipeWatch watch({secret});
            ASSERT_TRUE(ReadPassword(source, "", false, &password, &error)) << c.what << ": " << error;
            EXPECT_EQ(password, secret) << c.what;
            // Taken before ForgetPassword, since the emptied string may no longer lead to the
            // buffer that held the text.
            const char *stored = password.data();
            ForgetPassword(&password);
            EXPECT_TRUE(password.empty()) << c.what;
            EXPECT_TRUE(watch.Covered(stored, secret.size())) << c.what;
            EXPECT_FALSE(watch.Holds(&password, sizeof password)) << c.what << ": the string object keeps a piece";
            EXPECT_EQ(watch.Leaks(), 0u) << c.what << ": a freed buffer kept a piece";
        }
        if (pipeFds[0] >= 0) close(pipeFds[0]);
    }
    std::system(("rm -rf '" + dir + "'").c_str());
}

// The test above accepts kMaxPasswordBytes exactly and this one refuses one byte more, so together
// they fix the boundary.
TEST(ReadPassword, LinesOverTheCapAreRefusedAtOnce) {
    const std::string dir = test::MakeTempDir("dotweave-password");
    const std::string longer = Secret(kMaxPasswordBytes + 1);
    auto join = [](std::initializer_list<std::string_view> parts) { /* one buffer, as Secret */
                                                                    std::string s;
                                                                    // The longest join is three times kMaxPasswordBytes
                                                                    // + 1 and a newline, 3 * kMaxPasswordBytes + 4
                                                                    // bytes, so s does not grow and free a smaller
                                                                    // buffer.
                                                                    s.reserve(4 * kMaxPasswordBytes);
                                                                    for (std::string_view p : parts) s += p;
                                                                    return s;
    };
    const struct {
        const char *what;
        std::string file; /* else the bytes go through a pipe */
        std::string bytes;
    } cases[] = {
        {"one byte too long, from a file", dir + "/long", join({longer, "\n"})},
        {"one byte too long with CR LF, from a file", dir + "/long", join({longer, "\r\n"})},
        {"one byte too long, from a descriptor, no line end", "", longer},
        {"far too long, from a descriptor", "", join({longer, longer, longer, "\n"})},
        {"/dev/zero as the file", "/dev/zero", ""},
    };
    for (const auto &c : cases) {
        PasswordSource source;
        int pipeFds[2] = {-1, -1};
        if (!c.file.empty()) {
            source.file = c.file;
            // Empty bytes mean the source already exists, as /dev/zero does, and is not to be
            // written.
            if (!c.bytes.empty()) {
                /* not through stdio, whose freed buffer would hold the text for the watch to find */
                const int fd = open(c.file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                ASSERT_GE(fd, 0);
                ASSERT_EQ(write(fd, c.bytes.data(), c.bytes.size()), ssize_t(c.bytes.size()));
                close(fd);
            }
        } else {
            ASSERT_EQ(pipe(pipeFds), 0);
            ASSERT_EQ(write(pipeFds[1], c.bytes.data(), c.bytes.size()), ssize_t(c.bytes.size()));
            close(pipeFds[1]);
            source.fd = pipeFds[0];
        }
        // Starts out filled, so a refusal has to empty the string and not just leave it untouched.
        std::string password = "left over", error;
        {
            test::WipeWatch watch({longer});
            EXPECT_FALSE(ReadPassword(source, "", false, &password, &error)) << c.what;
            EXPECT_TRUE(password.empty()) << c.what;
            EXPECT_NE(error.find(std::to_string(kMaxPasswordBytes)), std::string::npos) << c.what << ": " << error;
            EXPECT_EQ(watch.Leaks(), 0u) << c.what << ": a freed buffer kept a piece";
        }
        if (pipeFds[0] >= 0) close(pipeFds[0]);
    }
    /* a descriptor on an endless source */
    PasswordSource zero;
    // This source has neither a line end nor an end of input, so ReadPassword returns only if it
    // stops reading by itself near the cap.
    zero.fd = open("/dev/zero", O_RDONLY);
    ASSERT_GE(zero.fd, 0);
    std::string password, error;
    EXPECT_FALSE(ReadPassword(zero, "", false, &password, &error));
    close(zero.fd);
    std::system(("rm -rf '" + dir + "'").c_str());
}

} // namespace
} // namespace dw::cli
