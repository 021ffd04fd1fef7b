#pragma once
/* The pages a dw_reader holds, read for its calls: each on a worker thread (every symbol
 * of a sheet of parts) within the read road's memory budget, a page of a file loaded by
 * the worker that reads it and dropped after, and the results handed on in the order of
 * the pages as soon as they are read; then the symbols of the part files added. */
#include "library/handles.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace dw::library {

struct PageRead {
    int32_t result = DW_ERR_CANCELLED;
    std::vector<std::vector<uint8_t>> symbols; /* the page's symbol, and its others beside a part */
};

/* Runs `read` on every page the reader holds, on worker threads within the read road's
 * memory budget: a page of a file is loaded by the worker that reads it and dropped after
 * (null to `read` when it does not load). `deliver` gets each page's index in the order of
 * the pages once it and every page before it are read, and the progress callback is told
 * after each page. False when the callback cancelled; nothing is delivered after that. */
bool ForEachPage(const dw_reader &reader, const std::function<void(size_t, const dw::PageImage *)> &read,
                 const std::function<void(size_t)> &deliver);

/* Hands every page's read to `take`, then one read for each part file's symbol; false
 * when the progress callback cancelled (told after each page). */
bool ReadPages(const dw_reader &reader, const std::function<void(const PageRead &)> &take);

} // namespace dw::library
