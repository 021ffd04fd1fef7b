#pragma once
/* The pages a list of image files gives: each image file one page, a multi-page TIFF or
 * a PDF one page for each of its pages, in the order of the files. */
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dw {

struct PageInput {
    std::string path;
    uint32_t index = 0; /* from 0 */
    uint32_t count = 1; /* pages in the file */
    /* "NAME", or "NAME, page K of N" for a file of several pages; `path` in place of NAME
     * gives the label of the unread list. */
    std::string Label(const std::string &name) const;
};

/* A file whose pages cannot be counted (missing, unreadable, a broken TIFF or PDF) stays
 * one page, which then fails to load with the reason. Of a file of more than
 * kMaxPagesPerFile pages the first so many are listed, and *limits, when given, gets
 * "NAME: TIFF has 10,000 pages; only the first 1,000 are read". */
std::vector<PageInput> ListPages(const std::vector<std::string> &paths, std::vector<std::string> *limits = nullptr);

} // namespace dw
