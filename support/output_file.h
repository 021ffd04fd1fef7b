#pragma once
/* An output written under a temporary name beside its target and given the target's name
 * only when complete: no one sees it half written, and a failure, an exception or a signal
 * (live_files.h) leaves neither a temporary nor a partial target. A target that exists and
 * is not a regular file (/dev/null, /dev/full, a pipe) is written in place; a link to a file
 * keeps linking, to the new file. A file replaced keeps its permissions, and one the process
 * may not write is refused, as writing it in place would be. */
#include "support/live_files.h"

#include <string>
#include <vector>

namespace dw {

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile() { Discard(); }
    OutputFile(OutputFile &&other) noexcept;
    OutputFile &operator=(OutputFile &&other) noexcept;
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    /* Creates the temporary with `mode` less the umask; false with *error "cannot create
     * TARGET: why". */
    bool Open(const std::string &target, unsigned mode, std::string *error);
    int fd() const { return fd_; }
    const std::string &target() const { return target_; }
    /* Where the bytes go: the temporary, or the target when it is written in place. */
    const std::string &path() const { return temporary_.empty() ? target_ : temporary_; }
    /* Writes every byte, or false with *error "cannot write TARGET: why". */
    bool Write(const void *data, size_t size, std::string *error);
    /* Ends the writing (the bytes on disk, the descriptor closed); false with *error, the
     * temporary removed. */
    bool Close(std::string *error);
    /* Closes the file when still open and gives it the target's name; false with *error,
     * the temporary removed. Until Forget, a signal removes the target too (CommitAll). */
    bool Commit(std::string *error);
    /* After Commit: the target stays whatever happens next. */
    void Forget() { live_.Forget(); }
    /* Removes what is not committed, or, after Commit and before Forget, the target. */
    void Discard();

private:
    std::string target_;      /* as given, for messages */
    std::string destination_; /* the file renamed onto: the target, or the file it links to */
    std::string temporary_;   /* empty: written in place */
    int fd_ = -1;
    bool closed_ = false, committed_ = false;
    LiveFile live_;
};

/* Commits every file, then forgets them: a batch appears whole or not at all. On a failure
 * the targets already renamed are removed again, every temporary too, and *error says why;
 * a signal meanwhile removes both. */
bool CommitAll(std::vector<OutputFile> &files, std::string *error);

/* The whole of `data` as the file at `target`, written as an OutputFile. */
bool WriteWholeFile(const std::string &target, const void *data, size_t size, unsigned mode, std::string *error);

} // namespace dw
