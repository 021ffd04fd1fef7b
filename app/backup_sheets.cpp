/*
 * Turns a file into sheets through the document library and hands them on as thumbnails, a PDF or
 * a print job. Make comes first: it fills sheets_, name_ and paper_, which the other methods read.
 * Without sheets the counts are zero, Thumbnail gives a null image, and WritePdf and Print fail.
 * Print builds on WritePdf for the file it sends and on Placement for the queue's checks.
 */
#include "app/backup_sheets.h"

#include "app/texts.h"
#include "document/file_name.h"
#include "print/ink_bounds.h"
#include "print/print_queue.h"
#include "print/temporary_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace dw::app {
namespace {

constexpr uint16_t kPrintDpi = 600; /* the library's print resolution, which these options keep */
constexpr int kQueueTimeout = 20;   /* seconds, as the command's default */

// Owns a bitmap that the library hands over through &bitmap and frees it at the end of the scope,
// early returns and loop turns included. Use it in place: two copies would both free the same
// pointer.
struct Bitmap {
    MonoBitmap *bitmap = nullptr;
    ~Bitmap() { dw_bitmap_free(bitmap); }
};

struct Options {
    dw_write_options *options = dw_write_options_new();
    ~Options() { dw_write_options_free(options); }
};

} // namespace

int32_t BackupSheets::Make(const QString &file, const std::string &password, dw_paper paper, QString *error) {
    // Dropping the old sheets first means that any failure below leaves ready() false, rather than
    // showing the sheets of an earlier file.
    sheets_.reset();
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return *error = in.errorString(), DW_ERR_BAD_REQUEST;
    // The size is checked before reading, so a file over the limit is refused without being loaded
    // into memory; one of exactly DW_MAX_PAYLOAD bytes passes.
    if (in.size() > qint64(DW_MAX_PAYLOAD))
        return *error = text::Sentence(dw_result_text(DW_ERR_TOO_LONG)), DW_ERR_TOO_LONG;
    const QByteArray bytes = in.readAll();
    // Only the last part of the path is kept, made storable. The same name goes into the document
    // and later names the print job.
    name_ = QString::fromStdString(StorableFileName(QFileInfo(file).fileName().toStdString()));
    Options options;
    if (!options.options) return *error = text::Sentence(dw_result_text(DW_ERR_MEMORY)), DW_ERR_MEMORY;
    dw_write_options_set_paper(options.options, paper);
    if (!password.empty()) dw_write_options_set_password(options.options, password.data(), uint32_t(password.size()));
    int32_t result = DW_OK;
    // The library reports failure by a null pointer, with the reason in result.
    sheets_.reset(dw_write_document(reinterpret_cast<const uint8_t *>(bytes.constData()), uint32_t(bytes.size()),
                                    name_.toUtf8().constData(), options.options, nullptr, nullptr, &result));
    paper_ = paper;
    if (!sheets_) *error = text::Sentence(dw_result_text(result));
    return sheets_ ? DW_OK : result;
}

int BackupSheets::sheets() const { return sheets_ ? int(dw_sheets_count(sheets_.get())) : 0; }

int BackupSheets::symbols() const { return sheets_ ? int(dw_sheets_symbols(sheets_.get())) : 0; }

QString BackupSheets::Summary() const {
    const int n = sheets(), k = symbols();
    const QString on = QString(" on %1 %2").arg(n).arg(n == 1 ? "sheet" : "sheets");
    // A lone symbol is not called a part: four symbols on one sheet read "4 parts on 1 sheet".
    return (k == 1 ? QString("1 symbol") : QString("%1 parts").arg(k)) + on;
}

QImage BackupSheets::Thumbnail(int index, int width) const {
    Bitmap sheet;
    if (!sheets_ || dw_sheets_bitmap(sheets_.get(), uint32_t(index), &sheet.bitmap) != DW_OK) return {};
    const MonoBitmap &b = *sheet.bitmap;
    // This image borrows the bitmap's memory without copying, so it must not outlive `sheet`. The
    // colour table makes 0 bits black and 1 bits white.
    QImage image(b.bits, b.width, b.height, b.bytesPerLine, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    return image.scaledToWidth(width, Qt::SmoothTransformation); /* a copy: the bits go with `sheet` */
}

int32_t BackupSheets::WritePdf(const QString &path) const {
    return sheets_ ? dw_sheets_write(sheets_.get(), QFile::encodeName(path).constData(), DW_FORMAT_PDF)
                   : DW_ERR_BAD_REQUEST;
}

// One placement stands for all the sheets: the smallest box that holds the ink of each, in
// hundredths of a millimetre.
SymbolPlacement BackupSheets::Placement() const {
    SymbolPlacement placement;
    placement.paper = paper_ == DW_PAPER_LETTER ? Paper::Letter : Paper::A4;
    placement.dpiX = placement.dpiY = kPrintDpi;
    // Starts inside out, so the first sheet's box replaces it whole. Left edges of 100 and then 80
    // dots give 80; right edges grow the same way through max.
    InkBox ink{INT32_MAX, INT32_MAX, 0, 0};
    for (int k = 0; k < sheets(); ++k) {
        Bitmap sheet;
        if (dw_sheets_bitmap(sheets_.get(), uint32_t(k), &sheet.bitmap) != DW_OK) continue;
        const InkBox box = InkBounds(*sheet.bitmap);
        ink = {std::min(ink.left, box.left), std::min(ink.top, box.top), std::max(ink.right, box.right),
               std::max(ink.bottom, box.bottom)};
    }
    // There are 2540 hundredths of a millimetre to the inch. Left and top round down, right and
    // bottom up, so the box never comes out smaller than the ink: 100 dots at 600 dpi are 423.3,
    // giving 423 or 424. The 64-bit product leaves room for the multiplication.
    auto mm100 = [](int64_t dots, bool up) { return int32_t((dots * 2540 + (up ? kPrintDpi - 1 : 0)) / kPrintDpi); };
    placement.left = mm100(ink.left, false), placement.top = mm100(ink.top, false);
    placement.right = mm100(ink.right, true), placement.bottom = mm100(ink.bottom, true);
    return placement;
}

bool BackupSheets::Print(const QString &printer, QString *message) const {
    if (!sheets_) return false;
    // Stays in scope until the method returns, so it outlives the queue->Print call that is given
    // its path.
    const TemporaryFile pdf(QDir::tempPath().toStdString(), "lumaglyph-print-", ".pdf");
    if (!pdf.ok()) return *message = QString::fromStdString(pdf.error()), false;
    /* the PDF first, so that sheets that cannot be written are told before a server is asked */
    if (const int32_t r = WritePdf(QString::fromStdString(pdf.path())); r != DW_OK)
        return *message = text::Sentence(dw_result_text(r)), false;
    std::string error;
    const std::unique_ptr<PrintQueue> queue = OpenPrintQueue(kQueueTimeout, printer.toStdString(), &error);
    if (!queue) return *message = text::Sentence(QString::fromStdString(error)), false;
    const QString name = QString::fromStdString(queue->name());
    const PrintRequest request{pdf.path(), name_.toStdString(), Placement(), 1, {}};
    QStringList problems;
    for (const std::string &problem : queue->Problems(request.placement))
        problems << text::Sentence(QString::fromStdString(problem));
    // Every problem is gathered before refusing, so the person can deal with them together;
    // nothing has been sent at this point.
    if (!problems.isEmpty()) return *message = problems.join("\n") + "\n" + text::NothingSent(name), false;
    const int id = queue->Print(request, &error);
    // A job number of 0 means the queue did not take the job.
    if (id == 0) return *message = text::Sentence(QString::fromStdString(error)), false;
    *message = text::JobSent(id, name);
    return true;
}

} // namespace dw::app
