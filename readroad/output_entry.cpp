/*
 * Builds the label of an extracted file and judges whether opening it would run it. The judgement
 * goes from the name to the mode bits to the first bytes, and the first sign found settles it.
 */
#include "readroad/output_entry.h"

#include "readroad/string_table.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dw {
namespace {

// The suffix must be given in lower case, as only the characters of the name are lowered.
bool EndsWithNoCase(const std::string &name, const char *suffix) {
    const size_t n = std::strlen(suffix);
    if (name.size() < n) return false;
    return std::equal(name.end() - std::ptrdiff_t(n), name.end(), suffix,
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

/* What the first bytes say: a script with an interpreter line, or an ELF program. */
bool StartsLikeAProgram(const std::string &path) {
    // O_NONBLOCK keeps the open from waiting for a writer on a named pipe; O_NOFOLLOW makes it
    // fail on a symbolic link, which then counts as no program.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    char head[4] = {};
    const ssize_t n = read(fd, head, sizeof head);
    close(fd);
    // The literal is split because E is a hex digit and would otherwise be taken into the \x7f
    // escape.
    return (n >= 2 && head[0] == '#' && head[1] == '!') || (n == 4 && std::memcmp(head,
                                                                                  "\x7f"
                                                                                  "ELF",
                                                                                  4) == 0);
}

} // namespace

std::string EntryLabel(const std::string &fileName, uint64_t size) {
    std::string label = FormatString(kStrEntryLabel, fileName);
    char number[48];
    std::snprintf(number, sizeof number, "%llu.%llu", static_cast<unsigned long long>(size / 1024),
                  static_cast<unsigned long long>(size % 1024));
    label.replace(label.find("%d.%d"), 5, number);
    return label;
}

bool IsExecutableName(const std::string &path) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    for (const char *suffix :
         {".com", ".exe", ".pif", ".bat", ".desktop", ".sh", ".bash", ".csh", ".ksh", ".zsh", ".run", ".appimage"})
        if (name.size() >= 4 && EndsWithNoCase(name, suffix)) return true;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111)) return true;
    return StartsLikeAProgram(path);
}

} // namespace dw
