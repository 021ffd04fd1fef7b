#pragma once
/* A fresh folder for a test under $TMPDIR (else /tmp), so that a run can be pointed at a
 * disk of its own and leaves nothing in a shared /tmp. */
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace dw::test {

/* The folder temporary files go to: $TMPDIR when set and not empty, else /tmp. */
inline std::string TempRoot() {
    const char *root = std::getenv("TMPDIR");
    return root && *root ? root : "/tmp";
}

/* Makes TempRoot()/PREFIX-XXXXXX (mode 0700) and returns its path; throws when it cannot. */
inline std::string MakeTempDir(const std::string &prefix) {
    std::string path = TempRoot() + "/" + prefix + "-XXXXXX";
    std::vector<char> pattern(path.begin(), path.end());
    pattern.push_back('\0');
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder under " + TempRoot());
    return pattern.data();
}

} // namespace dw::test
