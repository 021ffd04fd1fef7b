#pragma once
/* decode --parts-out: what every symbol read holds, written as a part file into a folder
 * as it is read, and the report of what was written; no document is put together. */
#include "document/document_stack.h"
#include "tools/stack_output.h"

#include <cstdint>
#include <set>
#include <span>
#include <string>

namespace dw::cli {

class PartFileWriter {
public:
    explicit PartFileWriter(std::string directory) : directory_(std::move(directory)) {}

    /* Makes the folder (and those above it) when missing; false after saying why not. */
    bool MakeFolder() const;
    /* Writes the part file of a symbol the stack took (the same symbol again rewrites its
     * file with the same bytes). 1, or DW_ERR_WRITE (the error kept for the report). */
    int32_t Write(std::span<const uint8_t> symbol);
    /* The unread pages, a line of what was written (or the failure), the JSON object; the
     * exit code: 0 once any symbol was written, kExitIo after a failed write, else the
     * failure of the read (`readResult`) when no page gave a symbol. */
    int Report(const DocumentStack &stack, const SkippedInputs &unread, int32_t readResult) const;

private:
    std::string directory_;
    std::set<std::string> written_;
    int writeError_ = 0;
    bool writeFailed_ = false;
};

} // namespace dw::cli
