/*
 * Builds the whole report in memory and hands it to the document writer in one call; no lines give
 * an empty text.
 */
#include "readroad/read_report.h"

#include "document/safe_write.h"

namespace dw {

int32_t WriteReadReport(const std::string &directory, const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines) text += line + "\r\n";
    const auto *bytes = reinterpret_cast<const uint8_t *>(text.data());
    return WriteDocumentFile(directory, kReportName, {bytes, text.size()}, true);
}

} // namespace dw
