#pragma once
/* Work on several pages at once: one thread for each core the process may run on (or as
 * many as asked), never more than there are pages. */
#include <cstddef>
#include <functional>

namespace dw {

/* The number of threads for `pages` pages: `asked` when not 0, else one per core the
 * process may run on; at least 1, at most `pages`. */
size_t PageWorkerCount(size_t pages, size_t asked = 0);

/* Calls work(k) once for every k below `pages`, spread over PageWorkerCount threads, and
 * returns when all have returned. With one page, or one core, it runs on this thread. */
void RunOnPages(size_t pages, const std::function<void(size_t)> &work);

/* The most pages done and not yet delivered, for each worker: what the pages read ahead
 * of the first one still under way may hold. */
inline constexpr size_t kPagesAheadPerWorker = 4;

/* Calls work(k) for every k below `pages` on `workers` threads (PageWorkerCount's answer
 * for 0), the calling thread among them, and deliver(k) on the calling thread in the
 * order of k, once page k is done. A worker starts no page more than
 * kPagesAheadPerWorker * workers past the first page not delivered, so what done pages
 * hold stays bounded whatever their number. */
void RunOnPagesInOrder(size_t pages, size_t workers, const std::function<void(size_t)> &work,
                       const std::function<void(size_t)> &deliver);

} // namespace dw
