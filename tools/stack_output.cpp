/*
 * Writes the documents of a stack into one folder and reports what became of each. WriteStack
 * takes them in order: OutcomeOf joins the parts, has the callback unpack them and passes the
 * document to WriteOne, then SayOutcome and JsonOutcome describe the same outcome for people and
 * for scripts. The list of taken names lives for the whole call, so documents with the same stored
 * name end up in separate files. A failure is kept in its outcome and the loop goes on with the
 * next document.
 */
#include "tools/stack_output.h"

#include "document/file_name.h"
#include "document/safe_write.h"
#include "dotweave/document.h"
#include "tools/exit_codes.h"
#include "readroad/missing_parts.h"
#include "tools/report.h"
#include "tools/result_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace dw::cli {
namespace {

// Tests existence alone, so a subfolder of that name counts as well as a file.
bool InFolder(const std::string &directory, const std::string &name) {
    return access((directory + "/" + name).c_str(), F_OK) == 0;
}

/* Why the parts of a document do not make it, as a failure of its own. */
void PartsFailure(const StackedDocument &document, int32_t result, DocumentOutcome *outcome) {
    outcome->result = result;
    if (result == DW_ERR_PARTS_MISSING) {
        outcome->exitCode = kExitPartsMissing;
        outcome->text = "parts missing: " + MissingPartsText(outcome->missing, document.parts.count());
    } else {
        // Every result other than missing parts gets this text, while outcome->result keeps the
        // actual code.
        outcome->exitCode = kExitBadDocument;
        outcome->text = "the parts put together do not match their length and hash";
    }
}

/* The unpacked document into the folder under a name no other document of the call has. */
void WriteOne(const UnpackedDocument &document, const DecodeOutput &target, bool overwrite,
              std::vector<std::string> *taken, DocumentOutcome *outcome) {
    outcome->bytes = document.bytes.size();
    outcome->encrypted = document.encrypted, outcome->compressed = document.compressed;
    // The name was stored in the document itself, so it is checked before it becomes part of a
    // path. A refused name is not added to the taken ones.
    if (!IsPlainFileName(document.fileName)) {
        outcome->result = DW_ERR_BAD_REQUEST, outcome->exitCode = kExitBadDocument;
        outcome->text = "the stored file name is not safe to use";
        return;
    }
    /* a name an earlier document of this call took is never written over; a file from before is, with --overwrite */
    outcome->renamed = std::find(taken->begin(), taken->end(), document.fileName) != taken->end();
    // With two documents called report.pdf, the first keeps the name and the second becomes
    // report-2.pdf, or a higher number if that is in use.
    const std::string name =
        outcome->renamed ? DistinctName(document.fileName, target.directory, taken) : document.fileName;
    // DistinctName has already added the name it chose, so only an unchanged name is added here.
    // This happens before the write: the name stays taken even if writing fails, and a later
    // namesake is still renamed.
    if (!outcome->renamed) taken->push_back(name);
    int error = 0;
    // A renamed document never overwrites, whatever the option says: its new name was picked
    // because no file had it.
    const int32_t written =
        WriteDocumentFile(target.directory, name, document.bytes, overwrite && !outcome->renamed, &error);
    if (written != DW_OK) {
        // The code reported is DW_ERR_WRITE whatever the writer returned; the cause survives in
        // the text. An error still at 0 means no system reason was given, so the text just says
        // "failed".
        outcome->result = DW_ERR_WRITE, outcome->exitCode = kExitIo;
        outcome->text = "cannot write " + name + " in " + target.directory + ": " +
                        (error ? std::strerror(error) : "failed") +
                        (error == EEXIST ? " (use --overwrite to replace it)" : "");
        return;
    }
    outcome->result = DW_OK;
    outcome->file = target.directory + "/" + name;
}

DocumentOutcome OutcomeOf(const StackedDocument &document, const DecodeOutput &target, bool overwrite,
                          const DocumentUnpacker &unpack, std::vector<std::string> *taken) {
    DocumentOutcome outcome;
    // The name and the part counts are filled in before anything can fail, so that a report of a
    // failure has them too.
    outcome.name = document.Name();
    outcome.parts = document.parts.count();
    if (document.inParts()) outcome.missing = document.parts.Missing();
    std::vector<uint8_t> decoded;
    if (const int32_t result = document.Decoded(&decoded); result != DW_OK) {
        PartsFailure(document, result, &outcome);
        return outcome;
    }
    const UnpackAnswer answer = unpack(std::move(decoded));
    if (!answer.document) {
        outcome.result = answer.result, outcome.exitCode = answer.exitCode, outcome.text = answer.text;
        return outcome;
    }
    // The unpacked document is valid only until the next unpack, so it is written out now; the
    // outcome keeps its size and flags, not its bytes.
    WriteOne(*answer.document, target, overwrite, taken, &outcome);
    return outcome;
}

/* "NAME" or, before the name is known, "the document ID". */
std::string Called(const StackedDocument &document, const DocumentOutcome &outcome) {
    return outcome.name.empty() ? "the document " + IdText(document.id) : outcome.name;
}

std::string PagesText(const std::vector<std::string> &pages) {
    std::string text;
    for (const std::string &page : pages) text += (text.empty() ? "" : ", ") + page;
    return text;
}

void SayOutcome(const StackedDocument &document, const DocumentOutcome &outcome) {
    if (outcome.result == DW_OK) {
        // Only good news is held back by -q and --json; a failure is always said on standard
        // error.
        if (Quiet() || JsonWanted()) return;
        // The string joined for a renamed document is a temporary that lasts until the end of this
        // whole call, so its c_str() may be passed here but not kept.
        std::fprintf(stderr, "%s: %zu bytes%s%s%s\n", outcome.file.c_str(), outcome.bytes,
                     outcome.encrypted ? ", was encrypted" : "", outcome.compressed ? ", was compressed" : "",
                     outcome.renamed ? (", stored as " + outcome.name + ", a name another document has here").c_str() : "");
        return;
    }
    std::fprintf(stderr, "%s: %s: %s; found on %s; not written\n", CommandName().c_str(),
                 Called(document, outcome).c_str(), outcome.text.c_str(), PagesText(document.pages).c_str());
}

Json JsonOutcome(const StackedDocument &document, const DocumentOutcome &outcome) {
    Json object = {{"id", IdText(document.id)}, {"name", outcome.name}};
    if (outcome.result == DW_OK) {
        object["outcome"] = "written";
        object["file"] = outcome.file;
        object["bytes"] = outcome.bytes;
        object["encrypted"] = outcome.encrypted;
        object["compressed"] = outcome.compressed;
        object["renamed"] = outcome.renamed;
    } else {
        object["outcome"] = "not written";
        object["result"] = outcome.result;
        object["exit"] = outcome.exitCode;
        object["text"] = outcome.text;
    }
    // A single symbol has a count of 0 and gets neither key, so a reader of the JSON must not
    // expect them.
    if (outcome.parts) object["parts"] = outcome.parts, object["missing"] = outcome.missing;
    object["pages"] = document.pages;
    return object;
}

} // namespace

std::string DistinctName(const std::string &name, const std::string &directory, std::vector<std::string> *taken) {
    // Both checks are needed: the list covers names whose write failed and left no file, the
    // folder covers files from before this call.
    const auto free = [&](const std::string &candidate) {
        return std::find(taken->begin(), taken->end(), candidate) == taken->end() && !InFolder(directory, candidate);
    };
    std::string chosen = name;
    const size_t dot = name.find_last_of('.');
    // Only the last dot splits the name, and a leading dot does not: "a.tar.gz" gives "a.tar" and
    // ".gz", so the next name is "a.tar-2.gz", while ".profile" is all stem and becomes
    // ".profile-2".
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string extension = name.substr(stem.size());
    // The name itself is tested first and comes back unchanged if it is free and plain; numbering
    // starts at 2.
    for (unsigned n = 2; !free(chosen) || !IsPlainFileName(chosen); ++n) {
        // Each number starts again from the full stem, which then loses characters from its end
        // until the name is plain. The number and the extension are never cut.
        std::string head = stem, tail = "-" + std::to_string(n) + extension;
        while (!head.empty() && !IsPlainFileName(head + tail)) head.pop_back();
        chosen = head + tail;
    }
    // Recording the choice makes the next namesake move on: a third report.pdf finds report-2.pdf
    // taken and gets report-3.pdf.
    taken->push_back(chosen);
    return chosen;
}

SkippedInputs SkippedPages(const UnreadPages &unread, const std::map<std::string, std::string> &loadErrors) {
    SkippedInputs skipped;
    for (const auto &[page, failure] : unread) {
        // The loader's message is looked up by page label, so the labels in both collections must
        // be spelled alike.
        const auto said = loadErrors.find(page);
        skipped.emplace_back(page, said != loadErrors.end() ? said->second : ResultMessage(failure));
    }
    return skipped;
}

int WriteStack(const DocumentStack &stack, const SkippedInputs &skipped, const DecodeOutput &target, bool overwrite,
               const DocumentUnpacker &unpack) {
    for (const auto &[input, message] : skipped)
        std::fprintf(stderr, "%s: %s: %s\n", CommandName().c_str(), input.c_str(), message.c_str());
    std::vector<std::string> taken;
    Json documents = Json::array();
    size_t written = 0;
    const DocumentOutcome *firstFailure = nullptr;
    std::vector<DocumentOutcome> outcomes;
    // firstFailure points into this vector. One outcome is added per document, so reserving the
    // full count keeps push_back from moving the elements and leaving that pointer dangling.
    outcomes.reserve(stack.documents().size());
    for (const StackedDocument &document : stack.documents()) {
        outcomes.push_back(OutcomeOf(document, target, overwrite, unpack, &taken));
        const DocumentOutcome &outcome = outcomes.back();
        SayOutcome(document, outcome);
        documents.push_back(JsonOutcome(document, outcome));
        if (outcome.result == DW_OK) ++written;
        else if (!firstFailure) firstFailure = &outcome;
    }
    const size_t found = stack.documents().size();
    // Of three documents, two written gives kExitSomeDocuments and none written gives the first
    // failure's own code. An empty stack gives kExitOk with "0 of 0 documents written". Skipped
    // inputs do not change the code.
    const int code = !firstFailure ? kExitOk : written ? kExitSomeDocuments : firstFailure->exitCode;
    const std::string text = std::to_string(written) + " of " + std::to_string(found) + " documents written";
    // The first failure's result stands for the whole run, both here and in the JSON object.
    if (code != kExitOk) Fail(code, firstFailure->result, text);
    else if (!Quiet() && !JsonWanted()) std::fprintf(stderr, "%s: %s\n", CommandName().c_str(), text.c_str());
    if (!JsonWanted()) return code;
    Json names = Json::array();
    for (const auto &input : skipped) names.push_back({{"input", input.first}, {"text", input.second}});
    // Printing through PrintJson marks the object as given, so FinishJson adds no second one after
    // a failed run.
    PrintJson({{"result", firstFailure ? firstFailure->result : 1},
               {"exit", code},
               {"text", text},
               {"documents", documents},
               {"skipped", names}});
    return code;
}

} // namespace dw::cli
