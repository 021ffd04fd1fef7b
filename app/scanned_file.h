#pragma once
/* The file a scan goes into: "dw_" and a hexadecimal number, ".tmp", in the working
 * directory, created empty and private; a TIFF of every page saved, numbered from 1. */
#include "imaging/page_image.h"

#include <string>
#include <vector>

namespace dw::app {

class ScannedFile {
public:
    explicit ScannedFile(std::string directory) : directory_(std::move(directory)) {}
    /* Creates the empty file under a name no other file has. */
    bool Create();
    /* Adds the page as the next page of the file. */
    bool SavePage(const PageImage &page);
    void Remove();
    const std::string &path() const { return path_; }
    int pages() const { return int(pages_.size()); }

private:
    std::string directory_;
    std::string path_;
    std::vector<PageImage> pages_;
};

} // namespace dw::app
