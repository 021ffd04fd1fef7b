/*
 * Keeps one process-wide record of the command's name, its output switches and its last failure,
 * and turns it into lines on standard error and JSON objects. Fail stores what it printed and
 * hands the exit code back, so a command can return it directly. FinishJson reads that record
 * afterwards, so it belongs at the end of the run, once the exit code is known.
 */
#include "tools/report.h"

#include "tools/exit_codes.h"
#include "tools/json.h"

#include <optional>

namespace dw::cli {
namespace {

struct Report {
    std::string command = "dotweave";
    bool json = false, jsonToStandardError = false, quiet = false, verbose = false;
    bool jsonPrinted = false;
    std::string message;
    std::optional<int32_t> result;
};

// Built on the first call and kept until the process ends, which is why CommandName can hand out a
// reference into it.
Report &State() {
    static Report report;
    return report;
}

} // namespace

void SetCommandName(const std::string &name) { State().command = name; }

const std::string &CommandName() { return State().command; }
void SetJsonWanted(bool wanted) { State().json = wanted; }
bool JsonWanted() { return State().json; }
void SetJsonToStandardError(bool toStandardError) { State().jsonToStandardError = toStandardError; }
FILE *JsonStream() { return State().jsonToStandardError ? stderr : stdout; }
void SetQuiet(bool quiet) { State().quiet = quiet; }
bool Quiet() { return State().quiet; }
void SetVerbose(bool verbose) { State().verbose = verbose; }
bool Verbose() { return State().verbose; }

int Fail(int code, const std::string &message) {
    Report &r = State();
    std::fprintf(stderr, "%s: %s\n", r.command.c_str(), message.c_str());
    r.message = message;
    return code;
}

// The result outlives this call: a later Fail without one replaces the message alone.
int Fail(int code, int32_t result, const std::string &message) {
    State().result = result;
    return Fail(code, message);
}

void Warn(const std::string &message) {
    if (!State().quiet) std::fprintf(stderr, "%s: warning: %s\n", State().command.c_str(), message.c_str());
}

void PrintJson(const Json &object) {
    std::fprintf(JsonStream(), "%s\n", JsonText(object).c_str());
    State().jsonPrinted = true;
}

void FinishJson(int code) {
    const Report &r = State();
    if (!r.json || r.jsonPrinted || code == kExitOk) return;
    // A command may return a failure code without having called Fail; the object then carries the
    // general meaning of that code.
    const std::string text = r.message.empty() ? ExitCodeMeaning(code) : r.message;
    Json object = Json::object();
    if (r.result) object["result"] = *r.result;
    object["exit"] = code;
    object["text"] = text;
    PrintJson(object);
}

} // namespace dw::cli
