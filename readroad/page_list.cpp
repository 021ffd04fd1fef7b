/*
 * Turns file paths into one entry per page, in the order given, capping the pages of each file and
 * noting every file that exceeds the cap when the caller wants notes.
 */
#include "readroad/page_list.h"

#include "imaging/file_bytes.h"
#include "imaging/format_loaders.h"
#include "readroad/number_text.h"

#include <algorithm>

namespace dw {
namespace {

std::string LimitNote(const std::string &path, uint32_t count) {
    const std::string extension = FileExtension(path);
    const std::string kind = extension == "pdf" ? "PDF" : extension == "tif" || extension == "tiff" ? "TIFF" : "the file";
    const std::string pages = count > kMaxPagesCounted ? "more than " + GroupedNumber(kMaxPagesCounted)
                                                       : GroupedNumber(count);
    return path + ": " + kind + " has " + pages + " pages; only the first " + GroupedNumber(kMaxPagesPerFile) +
           " are read";
}

} // namespace

std::string PageInput::Label(const std::string &name) const {
    if (count <= 1) return name;
    // The index counts from 0 and the label from 1: index 2 of 5 reads "page 3 of 5".
    return name + ", page " + std::to_string(index + 1) + " of " + std::to_string(count);
}

std::vector<PageInput> ListPages(const std::vector<std::string> &paths, std::vector<std::string> *limits) {
    std::vector<PageInput> pages;
    for (const std::string &path : paths) {
        uint32_t count = 1;
        std::string error;
        // A file whose pages cannot be counted still gets one entry, and the error text is dropped
        // here.
        if (!CountPageImages(path, &count, &error)) count = 1;
        if (count > kMaxPagesPerFile && limits) limits->push_back(LimitNote(path, count));
        // Entries stop at the cap but carry the file's full count, so labels show the real total.
        for (uint32_t k = 0; k < std::min(count, kMaxPagesPerFile); ++k) pages.push_back({path, k, count});
    }
    return pages;
}

} // namespace dw
