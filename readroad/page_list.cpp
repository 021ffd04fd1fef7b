#include "readroad/page_list.h"

#include "imaging/page_image.h"

namespace dw {

std::string PageInput::Label(const std::string &name) const {
    if (count <= 1) return name;
    return name + ", page " + std::to_string(index + 1) + " of " + std::to_string(count);
}

std::vector<PageInput> ListPages(const std::vector<std::string> &paths) {
    std::vector<PageInput> pages;
    for (const std::string &path : paths) {
        uint32_t count = 1;
        std::string error;
        if (!CountPageImages(path, &count, &error)) count = 1;
        for (uint32_t k = 0; k < count; ++k) pages.push_back({path, k, count});
    }
    return pages;
}

} // namespace dw
