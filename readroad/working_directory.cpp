/*
 * Makes a directory private to the current user, and empties it on request. Both public calls open
 * the path without following a link and from then on work on the open descriptor, so what is
 * checked, narrowed or emptied is the directory that was opened, even if the path changes
 * meanwhile.
 */
#include "readroad/working_directory.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dw {
namespace {

// Takes over the descriptor and closes it on both ways out, so the caller must not use or close it
// afterwards.
void ClearAt(int dir) {
    DIR *listing = fdopendir(dir);
    if (!listing) {
        close(dir);
        return;
    }
    while (const dirent *entry = readdir(listing)) {
        // This also passes over "." and "..", which would otherwise send the recursion round in
        // circles or out of the directory.
        if (entry->d_name[0] == '.') continue;
        struct stat st {};
        if (fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            const int sub = openat(dir, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) ClearAt(sub);
        } else {
            unlinkat(dir, entry->d_name, 0);
        }
    }
    closedir(listing); /* closes dir too */
}

} // namespace

bool PrepareWorkingDirectory(const std::string &path, std::string *error) {
    // An existing path is no failure yet: the open and the owner check below decide whether it
    // will do.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    const int dir = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) {
        *error = path + " is not a directory of its own: " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = fstat(dir, &st) == 0 && st.st_uid == geteuid();
    if (!ok) *error = path + " belongs to someone else";
    if (ok && (st.st_mode & 0777) != 0700 && fchmod(dir, 0700) != 0) {
        *error = "cannot make " + path + " private: " + std::strerror(errno);
        ok = false;
    }
    close(dir);
    return ok;
}

void ClearDirectoryFiles(const std::string &path) {
    const int dir = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir >= 0) ClearAt(dir);
}

} // namespace dw
