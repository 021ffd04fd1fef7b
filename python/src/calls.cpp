/*
 * Runs one library call on a worker thread while the calling thread waits, and lets the library
 * call back into Python meanwhile. Progress and Password take the GIL for themselves and report
 * trouble through the shared CallState: Fail keeps the exception and sets `cancel`, after which
 * both answer 0. RunCancellable joins the worker before it rethrows what was kept.
 */
#include "calls.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <thread>

namespace py = pybind11;

namespace dotweave_python {

void CallState::Fail() {
    const std::lock_guard<std::mutex> lock(failed);
    if (!error) error = std::current_exception();
    cancel = true;
}

int32_t RunCancellable(CallState *state, const std::function<int32_t()> &call) {
    std::mutex m;
    std::condition_variable finished;
    bool done = false;
    int32_t result = 0;
    {
        py::gil_scoped_release released;
        std::thread worker([&] {
            // Runs before the mutex is taken, so the waiting thread can wake for signals during
            // the call.
            const int32_t r = call();
            const std::lock_guard<std::mutex> lock(m);
            result = r;
            done = true;
            finished.notify_one();
        });
        std::unique_lock<std::mutex> lock(m);
        while (!finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; })) {
            // Released so that a finishing worker is not held up while this thread waits for the
            // GIL or runs a handler.
            lock.unlock();
            {
                py::gil_scoped_acquire held;
                if (!state->cancel && PyErr_CheckSignals() != 0) {
                    try {
                        throw py::error_already_set();
                    } catch (...) {
                        state->Fail();
                    }
                }
            }
            lock.lock();
        }
        lock.unlock();
        worker.join();
    }
    if (state->error) std::rethrow_exception(state->error);
    return result;
}

int32_t Progress(void *user, int32_t, uint32_t done, uint32_t total) {
    auto *state = static_cast<CallState *>(user);
    if (state->cancel) return 0;
    // Comparing with None touches no reference count, so it needs no GIL.
    if (state->progress.is_none()) return 1;
    py::gil_scoped_acquire held;
    try {
        state->progress(done, total);
    } catch (...) {
        state->Fail();
        return 0;
    }
    // The watching thread may have cancelled while the callable ran.
    return state->cancel ? 0 : 1;
}

/* The callable's bytes for attempt 1, 2 or 3; None gives up. Bytes that the library cannot
 * take (empty, too long, holding a zero) give up as well: the Python layer says why first. */
int32_t Password(void *user, int32_t attempt, char *buffer, uint32_t size) {
    auto *state = static_cast<CallState *>(user);
    if (state->cancel || state->password.is_none()) return 0;
    py::gil_scoped_acquire held;
    try {
        const py::object answer = state->password(attempt);
        if (answer.is_none()) return 0;
        char *bytes = nullptr;
        Py_ssize_t length = 0;
        if (PyBytes_AsStringAndSize(answer.ptr(), &bytes, &length) != 0) throw py::error_already_set();
        if (length < 1 || size_t(length) > size) return 0;
        // `bytes` points into `answer`, which stays alive until the copy is done; no terminator is
        // added, the length is the return value.
        std::memcpy(buffer, bytes, size_t(length));
        return int32_t(length);
    } catch (...) {
        state->Fail();
        return 0;
    }
}

} // namespace dotweave_python
