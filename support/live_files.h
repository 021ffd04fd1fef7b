#pragma once
/* Files that must not outlive the process: the temporaries of outputs still being written,
 * and the outputs of a batch not yet complete. SIGINT, SIGTERM or SIGHUP removes every one
 * of them and then ends the process as the signal does by default, so a shell sees 128 +
 * the signal. The handler reads only what is ready before it can run: a chain of blocks of
 * atomic pointers that is never freed, and unlink() is all it calls. */
#include <atomic>
#include <string>

namespace dw {

/* Installs the handler for each of the three signals whose action is the default one: an
 * ignored signal (nohup) stays ignored, and a program's own handler stays. Once per
 * process; the first LiveFile does it too. */
void RemoveLiveFilesOnSignals();

/* One registered path: removed if a signal ends the process while the object lives; the
 * object's end only forgets it (the file stays). A relative path is taken from the working
 * directory at registration. */
class LiveFile {
public:
    LiveFile() = default;
    explicit LiveFile(const std::string &path);
    ~LiveFile() { Forget(); }
    LiveFile(LiveFile &&other) noexcept : slot_(other.slot_) { other.slot_ = nullptr; }
    LiveFile &operator=(LiveFile &&other) noexcept;
    LiveFile(const LiveFile &) = delete;
    LiveFile &operator=(const LiveFile &) = delete;

    /* The registration covers this path instead, in one atomic step (a temporary renamed
     * to its final name stays covered). */
    void Cover(const std::string &path);
    void Forget();
    bool Covering() const { return slot_ != nullptr; }

private:
    std::atomic<char *> *slot_ = nullptr;
};

} // namespace dw
