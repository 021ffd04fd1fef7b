#pragma once
/* The sheets of a paper backup, made by the document library: a file, an optional
 * password and the paper become sheets of symbols (one, or parts with captions), to look
 * at, to write as a PDF or to send to a printer with the checks `dotweave print` makes. */
#include "dotweave/document.h"
#include "print/print_job.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

namespace dw::app {

class BackupSheets {
public:
    /* Reads the file and makes its sheets. DW_OK, or the library's failure (*error says
     * it in words, as the command does). */
    int32_t Make(const QString &file, const std::string &password, dw_paper paper, QString *error);
    bool ready() const { return sheets_ != nullptr; }
    int sheets() const;
    int symbols() const;
    /* "1 symbol on 1 sheet", "3 parts on 2 sheets". */
    QString Summary() const;
    /* Sheet `index` at about `width` pixels across, for the preview. */
    QImage Thumbnail(int index, int width) const;
    /* Writes the sheets as a PDF to print at actual size. DW_OK or the library's failure. */
    int32_t WritePdf(const QString &path) const;
    /* Sends the PDF of the sheets to the CUPS queue (the default one when empty) unless
     * the queue cannot print it as laid out: its paper, resolution or printable area. True
     * with *message naming the job; false with what stood in the way. */
    bool Print(const QString &printer, QString *message) const;

private:
    /* Where the ink of the sheets lands, for the queue's checks. */
    SymbolPlacement Placement() const;
    struct Free {
        void operator()(dw_sheets *sheets) const { dw_sheets_free(sheets); }
    };
    std::unique_ptr<dw_sheets, Free> sheets_;
    dw_paper paper_ = DW_PAPER_A4;
    QString name_;
};

} // namespace dw::app
