#pragma once
/* How the extension calls into libdotweave: with the GIL released, on a thread of its own
 * while the calling thread watches for a signal (Ctrl-C), and with the Python callables of
 * a call (progress, password) run under the GIL on whichever thread the library asks. */
#include <pybind11/pybind11.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>

namespace dotweave_python {

/* What the library's callbacks of one call share with the call. */
struct CallState {
    std::atomic<bool> cancel{false}; /* a signal arrived, or a callable raised */
    std::mutex failed;
    std::exception_ptr error;  /* the first exception of a callable, raised when the call returns */
    pybind11::object progress; /* callable(done, total) or None */
    pybind11::object password; /* callable(attempt) -> bytes | None, or None */

    /* Keeps the exception being handled (under the GIL) and cancels the call. */
    void Fail();
};

/* Runs `call` with the GIL released on a thread of its own. On the main thread the signal
 * handlers run every 50 ms meanwhile; a handler that raises (KeyboardInterrupt) cancels
 * the call, which the library's callbacks answer at their next turn. The exception of a
 * handler or of a callable is raised when the call has returned. */
int32_t RunCancellable(CallState *state, const std::function<int32_t()> &call);

/* The library's callbacks for a CallState (user points to it). */
int32_t Progress(void *user, int32_t stage, uint32_t done, uint32_t total);
int32_t Password(void *user, int32_t attempt, char *buffer, uint32_t size);

} // namespace dotweave_python
