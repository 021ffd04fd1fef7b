#pragma once
/* A CUPS scheduler of the test's own: configuration, spool, cache, logs and its socket in
 * a temporary folder, the system's real filters, and a capture backend that keeps each
 * job's data (CUPS raster from a raster queue) with its copies and options. Clients reach
 * it through Environment(), which also points the saved user options (lpoptions) into the
 * folder, so nothing of the machine's own printing setup is read or changed. */
#include <string>
#include <vector>

namespace dw::test {

struct CapturedJob {
    std::string data;    /* what the last filter wrote to the backend */
    std::string options; /* the options string the backend was given */
    int copies = 0;      /* the copies the backend was asked for */
};

class PrivateCups {
public:
    /* Why a private server cannot run here, or "" when it can. */
    static std::string Unavailable();

    PrivateCups() = default;
    ~PrivateCups();
    PrivateCups(const PrivateCups &) = delete;
    PrivateCups &operator=(const PrivateCups &) = delete;

    /* Starts the scheduler and waits until it answers; false with *error. */
    bool Start(std::string *error);
    /* A raster queue that offers Letter (its default) and A4 with 18 pt margins, and 300,
     * 600 and 600 × 1200 dpi. With `lettersOnly` it has no A4. With `failing` its backend
     * fails every job and the job is aborted. */
    bool AddRasterQueue(const std::string &name, bool lettersOnly, bool failing, std::string *error);

    /* "CUPS_SERVER=... CUPS_SERVERROOT=... HOME=..." for a shell command line. */
    std::string Environment() const;
    /* The jobs the queue's backend received, in job order. */
    std::vector<CapturedJob> Captured(const std::string &queue) const;
    const std::string &folder() const { return dir_; }

private:
    bool Shell(const std::string &command, std::string *error) const;

    std::string dir_;
    int pid_ = -1;
};

} // namespace dw::test
