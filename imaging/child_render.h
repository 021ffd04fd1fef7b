/* Work done in a child process under a budget of time and memory, its image handed back
 * through memory shared with it: the one way to stop a renderer that cannot be interrupted,
 * whatever it is doing, and to give back all it took at once. */
#ifndef DW_IMAGING_CHILD_RENDER_H
#define DW_IMAGING_CHILD_RENDER_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "imaging/render_budget.h"

namespace dw {

/* What the child hands back: an 8-bit grey image, rows packed, or why there is none. */
struct SharedImage {
    int32_t width = 0, height = 0;
    size_t capacity = 0; /* pixels the area after the header holds */
    int32_t code = 0;    /* the work's own word for its failure */
    char message[256] = {};
    uint8_t *pixels() { return reinterpret_cast<uint8_t *>(this + 1); }
};

enum class ChildOutcome {
    kDone,
    kFailed,     /* the work said why (message), or the child broke */
    kOverTime,   /* stopped at the budget's seconds */
    kOverMemory, /* it asked for more than the budget's memory */
    kStuck,      /* it used no CPU time for seconds: forked again, twice at most (never returned) */
};

/* The shared area: a header and `capacity` pixels, pages of it given memory only when
 * touched. Unmapped when the object goes. */
class SharedArea {
public:
    explicit SharedArea(size_t capacity);
    ~SharedArea();
    SharedArea(const SharedArea &) = delete;
    SharedArea &operator=(const SharedArea &) = delete;
    SharedImage *image() const { return image_; }

private:
    SharedImage *image_ = nullptr;
    size_t bytes_ = 0;
};

/* Runs work(area.image()) in a child process forked for it, killed when it runs past the
 * budget's seconds or its resident memory grows by more than the budget's megabytes (seen
 * every 5 ms). Its address space is held to twice that and 512 MB more than the process
 * has, a stop for what grows faster (not under AddressSanitizer, whose reservations dwarf
 * any such figure). The child's standard error goes nowhere (under AddressSanitizer it stays,
 * for its reports). forkLock is held while forking: every other use of
 * the work's libraries in this process holds it too, so that no lock of theirs is taken
 * into the child. A child that uses no CPU time for 3 s is stuck on a lock inherited from
 * another thread and is killed and forked again, twice at most; then it counts as failed.
 * *how says how a child that broke ended. */
ChildOutcome RunInChild(const RenderBudget &budget, std::mutex &forkLock, SharedArea &area,
                        const std::function<bool(SharedImage *)> &work, std::string *how);

} // namespace dw

#endif
