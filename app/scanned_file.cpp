/*
 * Keeps a scan as one growing TIFF file. Create claims a file name and must succeed before
 * SavePage, which holds the pages in memory and writes them all out again each time. Remove
 * deletes the file and forgets the pages, so Create can begin anew.
 */
#include "app/scanned_file.h"

#include "document/safe_write.h"
#include "imaging/tiff_pages.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace dw::app {

bool ScannedFile::Create() {
    for (int attempt = 0; attempt < 16; ++attempt) {
        uint16_t number = 0;
        if (getrandom(&number, sizeof number, 0) != sizeof number) number = uint16_t(getpid() + attempt);
        char name[16];
        std::snprintf(name, sizeof name, "dw_%04X.tmp", unsigned(number));
        const std::string path = directory_ + "/" + name;
        // O_EXCL checks for the name and takes it in one step; only a name already in use leads to
        // another try, 16 in all.
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            path_ = path;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool ScannedFile::SavePage(const PageImage &page) {
    if (path_.empty()) return false;
    pages_.push_back(page);
    std::vector<const PageImage *> pages;
    for (const PageImage &p : pages_) pages.push_back(&p);
    std::vector<uint8_t> file;
    std::string error;
    if (EncodeTiffPages(pages, &file, &error)) {
        const std::string name = path_.substr(path_.find_last_of('/') + 1);
        /* the whole file again, so a page that fails leaves the pages before it */
        if (WriteDocumentFile(directory_, name, {file.data(), file.size()}, true) == 1) return true;
    }
    // Taking the page back keeps pages() at the number saved.
    pages_.pop_back();
    return false;
}

void ScannedFile::Remove() {
    if (!path_.empty()) unlink(path_.c_str());
    path_.clear();
    pages_.clear();
}

} // namespace dw::app
