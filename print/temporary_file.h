#pragma once
/* A temporary file that does not outlive the command: removed when the object goes, and
 * also when the process is ended by SIGINT, SIGTERM or SIGHUP while it exists (the signal
 * then takes its usual course, support/live_files.h). */
#include "support/live_files.h"

#include <string>

namespace dw {

class TemporaryFile {
public:
    /* Creates DIRECTORY/PREFIXxxxxxxSUFFIX, mode 0600. */
    TemporaryFile(const std::string &directory, const std::string &prefix, const std::string &suffix);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    bool ok() const { return error_.empty(); }
    const std::string &error() const { return error_; }
    const std::string &path() const { return path_; }

private:
    std::string path_;
    std::string error_;
    LiveFile live_;
};

} // namespace dw
