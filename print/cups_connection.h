#pragma once
/* One connection to the CUPS server that the client configuration names (CUPS_SERVER,
 * client.conf, else the local socket), for every request of a print job. Each wait for
 * an answer is bounded, so a server that accepts and never answers ends in a message
 * naming it rather than in a long silence and the library's next unrelated complaint. */
#include <cups/cups.h>

#include <string>

namespace dw {

class CupsConnection {
public:
    explicit CupsConnection(int timeoutSeconds);
    ~CupsConnection();
    CupsConnection(const CupsConnection &) = delete;
    CupsConnection &operator=(const CupsConnection &) = delete;

    /* Null when the server could not be reached; Reason() says why. */
    http_t *http() const { return http_; }
    /* Whether the server answers a request at all (its default destination, even "none"),
     * within the bounded time. Some library calls make a connection of their own with the
     * library's long timeouts; asking first keeps an unanswering server from reaching them. */
    bool Answers();
    /* "the CUPS server at NAME" */
    std::string Server() const;
    /* Why the last request failed: that the server did not answer in time, or the
     * library's own reason. */
    std::string Reason() const;

private:
    static int KeepWaiting(http_t *http, void *user);

    http_t *http_ = nullptr;
    std::string server_;
    int timeoutSeconds_;
    bool timedOut_ = false;
    std::string connectError_;
};

} // namespace dw
