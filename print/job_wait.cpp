/*
 * Polls one print job over an existing connection until it leaves the pending and processing
 * states. Each round sends a fresh request, turns the reply into a state name and a line of
 * reasons, and reports the state if it changed. A failed request ends the wait at once, with the
 * connection's reason in the result.
 */
#include "print/job_wait.h"

#include <unistd.h>

namespace dw {
namespace {

// An unlisted value, such as the 0 used when the reply has no job-state, gives an empty name.
const char *StateName(int state) {
    switch (state) {
    case IPP_JSTATE_PENDING: return "pending";
    case IPP_JSTATE_HELD: return "held";
    case IPP_JSTATE_PROCESSING: return "processing";
    case IPP_JSTATE_STOPPED: return "stopped";
    case IPP_JSTATE_CANCELED: return "canceled";
    case IPP_JSTATE_ABORTED: return "aborted";
    case IPP_JSTATE_COMPLETED: return "completed";
    default: return "";
    }
}

// Joins the reason keywords with commas and puts the printer's message after a colon: reasons "a"
// and "b" with message "m" give "a, b: m". The keyword "none" is left out.
std::string Reasons(ipp_t *response) {
    std::string text;
    if (ipp_attribute_t *reasons = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD))
        for (int i = 0; i < ippGetCount(reasons); ++i)
            if (const char *r = ippGetString(reasons, i, nullptr); r != nullptr && std::string(r) != "none")
                text += (text.empty() ? "" : ", ") + std::string(r);
    if (ipp_attribute_t *message = ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT))
        if (const char *m = ippGetString(message, 0, nullptr); m != nullptr && *m != '\0')
            text += (text.empty() ? "" : ": ") + std::string(m);
    return text;
}

} // namespace

JobEnd WaitForJob(const CupsConnection &connection, const std::string &printer, int jobId,
                  void (*report)(const std::string &state)) {
    char uri[1024];
    // The coding flag percent-encodes characters in the queue name that a URI cannot hold. The
    // host here is only part of the name; the request itself travels over the given connection.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     printer.c_str());
    static const char *const kWanted[] = {"job-state", "job-state-reasons", "job-printer-state-message"};
    std::string last;
    for (;;) {
        ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, kWanted);
        // cupsDoRequest frees the request, so only the response is deleted here.
        ipp_t *response = cupsDoRequest(connection.http(), request, "/");
        if (response == nullptr || ippGetStatusCode(response) > IPP_STATUS_OK_CONFLICTING) {
            ippDelete(response);
            return {false, "", "its state could not be learnt: " + connection.Reason()};
        }
        ipp_attribute_t *state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM);
        const int value = state != nullptr ? ippGetInteger(state, 0) : 0;
        // Must be built before ippDelete: the reason strings belong to the response and are copied
        // here.
        JobEnd end{value == IPP_JSTATE_COMPLETED, StateName(value), Reasons(response)};
        ippDelete(response);
        // The final state is reported too: pending, pending, processing, completed makes three
        // reports.
        if (end.state != last && report != nullptr) report(end.state);
        last = end.state;
        // Everything else ends the wait, including held, stopped and an unknown state; only
        // completed sets the success flag.
        if (value != IPP_JSTATE_PENDING && value != IPP_JSTATE_PROCESSING) return end;
        sleep(1);
    }
}

} // namespace dw
