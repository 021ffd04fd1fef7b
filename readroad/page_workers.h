#pragma once
/* Work on several pages at once: one thread for each core the machine has (the cores the
 * process may run on), never more than there are pages. */
#include <cstddef>
#include <functional>

namespace dw {

/* The number of threads RunOnPages uses for `pages` pages. */
size_t PageWorkerCount(size_t pages);

/* Calls work(k) once for every k below `pages`, spread over PageWorkerCount threads, and
 * returns when all have returned. With one page, or one core, it runs on this thread. */
void RunOnPages(size_t pages, const std::function<void(size_t)> &work);

} // namespace dw
