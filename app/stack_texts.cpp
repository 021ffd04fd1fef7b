/*
 * Words the reasons why documents of a stack were not written or a page gave nothing.
 * PartsFailureText gives a bare clause that fits the reason NotWrittenText puts after the name,
 * and both page texts cut labels down with PageName.
 */
#include "app/stack_texts.h"

#include "app/texts.h"
#include "dotweave/document.h"
#include "readroad/missing_parts.h"

#include <QFileInfo>

namespace dw::app {
namespace {

/* "scan.pdf, page 2 of 5" of "/home/.../scan.pdf, page 2 of 5": the window names the
 * files the person chose by their names. */
QString PageName(const std::string &label) { return QFileInfo(QString::fromStdString(label)).fileName(); }

} // namespace

QString PartsFailureText(const StackedDocument &document, int32_t result) {
    // Every other result gets the mismatch wording, so a further kind of failure needs a branch of
    // its own.
    if (result != DW_ERR_PARTS_MISSING) return "the parts put together do not match their length and hash";
    return QString::fromStdString("parts missing: " +
                                  MissingPartsText(document.parts.Missing(), document.parts.count()));
}

QString NotWrittenText(const StackedDocument &document, const QString &why) {
    const std::string name = document.Name();
    QString pages;
    for (const std::string &page : document.pages) pages += (pages.isEmpty() ? "" : ", ") + PageName(page);
    const QString called =
        name.empty() ? QString("A document whose name is in a missing part") : QString::fromStdString(name);
    // One arg() call fills all three markers in a single pass, so a "%2" inside a document's name
    // stays as it is.
    return QString("%1: %2; found on %3; not written").arg(called, why, pages);
}

QString UnreadPageText(const std::string &page, int32_t result) {
    return PageName(page) + ": " + QString::fromUtf8(dw_result_text(result));
}

} // namespace dw::app
