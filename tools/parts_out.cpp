/*
 * Writes each symbol handed over into a folder as its own part file and later sums up the run. The
 * folder is made first, then Write runs once per symbol, and Report closes the run. Write leaves
 * its outcome in the object, as the set of names written and the last error, and Report turns that
 * state into messages, JSON and an exit code.
 */
#include "tools/parts_out.h"

#include "document/part_file.h"
#include "document/safe_write.h"
#include "dotweave/document.h"
#include "tools/exit_codes.h"
#include "tools/report.h"
#include "tools/result_text.h"

#include <cstring>
#include <filesystem>
#include <algorithm>

namespace dw::cli {
namespace {

/* The part numbers of a document read, or nothing for a single symbol. */
std::vector<uint16_t> PartsFound(const StackedDocument &document) {
    // Missing() has to be sorted, as binary_search relies on it. With 5 parts and 2 and 4 missing
    // the result is 1, 3, 5; a single symbol ends the loop at once.
    std::vector<uint16_t> found;
    const std::vector<uint16_t> missing = document.parts.Missing();
    for (uint32_t n = 1; document.inParts() && n <= document.parts.count(); ++n)
        if (!std::binary_search(missing.begin(), missing.end(), uint16_t(n))) found.push_back(uint16_t(n));
    return found;
}

} // namespace

bool PartFileWriter::MakeFolder() const {
    std::error_code failure;
    // With an error_code the call reports failure instead of throwing, and a folder that already
    // exists is no failure.
    std::filesystem::create_directories(directory_, failure);
    if (!failure) return true;
    Fail(kExitIo, "cannot create the folder " + directory_ + ": " + failure.message());
    return false;
}

int32_t PartFileWriter::Write(std::span<const uint8_t> symbol) {
    const std::string name = PartFileName(symbol);
    int error = 0;
    if (WriteDocumentFile(directory_, name, PartFileBytes(symbol), true, &error) != DW_OK) {
        writeFailed_ = true, writeError_ = error;
        return DW_ERR_WRITE;
    }
    // A set, so that a symbol read twice counts as one file in the report.
    written_.insert(name);
    return DW_OK;
}

int PartFileWriter::Report(const DocumentStack &stack, const SkippedInputs &unread, int32_t readResult) const {
    for (const auto &[page, said] : unread)
        std::fprintf(stderr, "%s: %s: %s\n", CommandName().c_str(), page.c_str(), said.c_str());
    // A failed write is tested before the empty stack, so it decides the exit code even when other
    // files were written.
    if (writeFailed_)
        return Fail(kExitIo, DW_ERR_WRITE, "cannot write part files in " + directory_ + ": " +
                                               (writeError_ ? std::strerror(writeError_) : "failed"));
    if (stack.empty()) {
        const int code = Fail(ExitCodeFor(readResult), readResult, "no image gave a symbol; no part file written");
        if (JsonWanted()) PrintJson({{"result", readResult}, {"exit", code}, {"text", ResultText(readResult)}});
        return code;
    }
    const std::string text = std::to_string(written_.size()) + " part files of " +
                             std::to_string(stack.documents().size()) + " documents written in " + directory_;
    if (!Quiet() && !JsonWanted()) std::fprintf(stderr, "%s: %s\n", CommandName().c_str(), text.c_str());
    if (!JsonWanted()) return kExitOk;
    Json documents = Json::array(), names = Json::array();
    for (const StackedDocument &document : stack.documents())
        documents.push_back({{"id", IdText(document.id)},
                             {"name", document.Name()},
                             {"parts", document.parts.count()},
                             {"found", PartsFound(document)},
                             {"pages", document.pages}});
    for (const auto &page : unread) names.push_back(page.first);
    PrintJson({{"result", 1},
               {"exit", 0},
               {"text", text},
               {"files", written_.size()},
               {"documents", documents},
               {"unread", names}});
    return kExitOk;
}

} // namespace dw::cli
