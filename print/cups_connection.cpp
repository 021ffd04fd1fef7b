#include "print/cups_connection.h"

namespace dw {

CupsConnection::CupsConnection(int timeoutSeconds) : server_(cupsServer()), timeoutSeconds_(timeoutSeconds) {
    http_ = httpConnect2(server_.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, timeoutSeconds * 1000,
                         nullptr);
    if (http_ == nullptr) {
        /* the errno left behind need not be the connection's (it is often EBADF) */
        connectError_ = "no print server answers there; start CUPS (cupsd), or name a server with CUPS_SERVER";
        return;
    }
    httpSetTimeout(http_, timeoutSeconds, &CupsConnection::KeepWaiting, this);
}

CupsConnection::~CupsConnection() {
    if (http_ != nullptr) httpClose(http_);
}

int CupsConnection::KeepWaiting(http_t *, void *user) {
    static_cast<CupsConnection *>(user)->timedOut_ = true;
    return 0; /* give up: the server had its time */
}

bool CupsConnection::Answers() {
    if (http_ == nullptr) return false;
    ipp_t *response = cupsDoRequest(http_, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    ippDelete(response);
    return response != nullptr && !timedOut_;
}

std::string CupsConnection::Server() const {
    /* a name starting with '/' is the scheduler's local socket */
    return "the CUPS server at " + server_ + (server_.rfind('/', 0) == 0 ? "" : ":" + std::to_string(ippPort()));
}

std::string CupsConnection::Reason() const {
    if (http_ == nullptr) return "cannot reach " + Server() + ": " + connectError_;
    if (timedOut_) return Server() + " did not answer within " + std::to_string(timeoutSeconds_) + " s";
    const char *text = cupsLastErrorString();
    return text != nullptr && *text != '\0' ? std::string(text) : std::string("no reason given");
}

} // namespace dw
