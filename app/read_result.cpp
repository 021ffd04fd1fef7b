/*
 * Words the outcome of a read for the window. OutcomeText tests the stage before the code, so an
 * unpacking failure gets its own text; missing parts and mixed documents come next, and the shared
 * result table words the rest. StackSummary counts the documents of a stack that were written.
 */
#include "app/read_result.h"

#include "app/texts.h"
#include "dotweave/document.h"
#include "library/result_table.h"
#include "readroad/page_gathering.h"

#include <QStringList>

namespace dw::app {
namespace {

QString MissingText(const ReadResult &read) {
    QStringList numbers;
    for (uint16_t n : read.missing) numbers << QString::number(n);
    return QString("parts missing: %1 of %2; nothing written").arg(numbers.join(", ")).arg(read.parts);
}

} // namespace

QString OutcomeText(const ReadResult &read) {
    if (read.result == DW_OK) return {};
    if (read.stage == ReadResult::Stage::kUnpack) {
        const char *text = UnpackFailureText(read.result);
        return text::Sentence(QString(text ? text : "the decoded data is not a valid document") +
                              "; nothing written");
    }
    if (read.result == kPartsMissing && !read.missing.empty()) return text::Sentence(MissingText(read));
    if (read.result == kOtherDocuments)
        return text::Sentence("the symbols belong to different documents; nothing written");
    // A failed write shows the text of DW_ERR_WRITE whatever code the result holds.
    return text::Sentence(dw_result_text(read.stage == ReadResult::Stage::kWrite ? DW_ERR_WRITE : read.result));
}

QString StackSummary(const ReadResult &read) {
    qsizetype written = 0;
    // Documents with paths "a", "" and "b" give "2 of 3 documents written".
    for (const ReadResult::Document &document : read.documents) written += !document.path.isEmpty();
    return QString("%1 of %2 documents written").arg(written).arg(read.documents.size());
}

} // namespace dw::app
