/*
 * Runs the paper backup form: an edit marks the sheets stale, they are remade shortly after or on
 * demand, and the result is previewed, saved or printed. Edits of the file, tick box, passwords or
 * paper go through Changed, which sets stale_, switches the two action buttons and starts the
 * later_ timer. Remake is where sheets_ is rebuilt, and the timer, SetFile, SaveAsPdf and Print
 * all call it. The last two do so first, so what they put out matches the form even while the
 * timer is still pending.
 */
#include "app/backup_dialog.h"

#include "app/file_filters.h"
#include "app/password_dialog.h"
#include "app/pictograms.h"
#include "app/texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace dw::app {
namespace {

constexpr int kThumbnailWidth = 150;
constexpr int kRemakeMilliseconds = 400; /* after the last change, so typing stays quick */

// Starts disabled because the tick box starts unticked; the toggled handler in BuildForm enables
// both password fields together.
QLineEdit *PasswordField(QWidget *parent) {
    auto *field = new QLineEdit(parent);
    field->setEchoMode(QLineEdit::Password);
    field->setMaxLength(kMaxDialogPassword); /* what the reader program's password box takes */
    field->setEnabled(false);
    return field;
}

/* The sheet with a grey edge, so that white paper shows on a white list. */
QPixmap Framed(const QImage &sheet) {
    QPixmap pixmap = QPixmap::fromImage(sheet.convertToFormat(QImage::Format_RGB32));
    QPainter painter(&pixmap);
    painter.setPen(QColor(150, 150, 150));
    // A one-pixel pen draws the right and bottom edges at x + width and y + height, so a 150 pixel
    // wide sheet needs a rectangle of 149 to keep its right edge inside the pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

} // namespace

// The widgets exist before the body runs, since BuildForm connects and lays out several of them.
// The closing call to Changed sets the starting state: with no file named yet, Save and Print are
// disabled and the note shows the hint.
BackupDialog::BackupDialog(Desktop &desktop, QWidget *parent)
    : QDialog(parent), desktop_(desktop), later_(new QTimer(this)), file_(new QLineEdit(this)),
      password_(PasswordField(this)), repeat_(PasswordField(this)), printer_(new QLineEdit(this)),
      encrypt_(new QCheckBox("Protect it with a &password", this)), paper_(new QComboBox(this)),
      summary_(new QLabel(this)), note_(new QLabel(this)), preview_(new QListWidget(this)),
      save_(new QPushButton(CommandIcon(ToolImage::kSaveAs), "&Save as PDF...", this)),
      print_(new QPushButton(CommandIcon(ToolImage::kBackup), "P&rint", this)) {
    setWindowTitle(text::kBackupTitle);
    later_->setSingleShot(true);
    later_->setInterval(kRemakeMilliseconds);
    connect(later_, &QTimer::timeout, this, [this] { Remake(); });
    preview_->setViewMode(QListView::IconMode);
    // The icon box has the proportions of A4, 210 by 297 mm: 150 * 297 / 210 gives 212 pixels in
    // whole numbers.
    preview_->setIconSize(QSize(kThumbnailWidth, kThumbnailWidth * 297 / 210));
    preview_->setMovement(QListView::Static);
    preview_->setResizeMode(QListView::Adjust);
    preview_->setMinimumHeight(6 * fontMetrics().height()); /* it scrolls on a small screen */
    note_->setWordWrap(true);
    connect(save_, &QPushButton::clicked, this, [this] { SaveAsPdf(); });
    connect(print_, &QPushButton::clicked, this, [this] { Print(); });
    auto *close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *actions = new QHBoxLayout;
    actions->addWidget(save_);
    actions->addWidget(print_);
    actions->addWidget(printer_, 1);
    actions->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(BuildForm());
    layout->addWidget(summary_);
    layout->addWidget(preview_, 1);
    layout->addWidget(note_);
    layout->addLayout(actions);
    const QSize wanted(100 * fontMetrics().averageCharWidth(),
                       kThumbnailWidth * 297 / 210 + 20 * fontMetrics().height());
    // Never opens larger than nine tenths of the free screen area; without a screen the wanted
    // size is used as it is.
    resize(screen() ? wanted.boundedTo(screen()->availableSize() * 9 / 10) : wanted);
    Changed();
}

QWidget *BackupDialog::BuildForm() {
    auto *form = new QWidget(this);
    file_->setReadOnly(true);
    file_->setPlaceholderText("No file chosen");
    auto *choose = new QPushButton(CommandIcon(ToolImage::kRead), "&Choose...", form);
    connect(choose, &QPushButton::clicked, this, [this] { ChooseFile(); });
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(choose);
    // Each entry carries its dw_paper value as data, which Remake reads back, so the order and
    // wording of the entries can change freely. Filling the box before currentIndexChanged is
    // connected keeps these additions from calling Changed.
    paper_->addItem("A4", int(DW_PAPER_A4));
    paper_->addItem("Letter", int(DW_PAPER_LETTER));
    printer_->setPlaceholderText("the default printer");
    connect(encrypt_, &QCheckBox::toggled, this, [this](bool on) {
        password_->setEnabled(on);
        repeat_->setEnabled(on);
        Changed();
    });
    for (QLineEdit *field : {password_, repeat_})
        connect(field, &QLineEdit::textChanged, this, [this] { Changed(); });
    connect(paper_, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
    auto *layout = new QFormLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addRow("File:", fileRow);
    layout->addRow("", encrypt_);
    layout->addRow("Pass&word:", password_);
    layout->addRow("R&epeat it:", repeat_);
    layout->addRow("P&aper:", paper_);
    return form;
}

void BackupDialog::ChooseFile() {
    const QString path = desktop_.ChooseOpenFile(this, text::kBackupFileTitle, QDir::homePath(), SaveFilters());
    if (!path.isEmpty()) SetFile(path);
}

// Changed marks the sheets stale even when the same path is given again, so the file is read anew;
// Remake then stops the timer that Changed may have started and does the work at once.
void BackupDialog::SetFile(const QString &path) {
    file_->setText(QFileInfo(path).absoluteFilePath());
    Changed();
    Remake();
}

bool BackupDialog::PasswordGiven(std::string *password) const {
    password->clear();
    if (!encrypt_->isChecked()) return true;
    // An empty password is refused while the box is ticked, because BackupSheets::Make takes an
    // empty one to mean no password and would make an unprotected backup.
    if (password_->text().isEmpty() || password_->text() != repeat_->text()) return false;
    *password = password_->text().toStdString();
    return true;
}

// Makes no sheets itself; it only records that the old ones no longer match the form. The buttons
// depend here on the input being complete, and Remake sets them again from the outcome.
void BackupDialog::Changed() {
    stale_ = true;
    std::string password;
    const bool ready = !file_->text().isEmpty() && PasswordGiven(&password);
    // The complaint waits until something is typed in the second field, so a person still typing
    // the first password sees the hint instead.
    note_->setText(encrypt_->isChecked() && !repeat_->text().isEmpty() && !PasswordGiven(&password)
                       ? text::kPasswordsDiffer
                       : text::kBackupHint);
    save_->setEnabled(ready);
    print_->setEnabled(ready);
    // Starting a running timer restarts it: edits at 0 and 300 ms lead to one remake at 700 ms,
    // not two.
    if (ready) later_->start();
}

bool BackupDialog::Remake() {
    later_->stop();
    std::string password;
    // Nothing changed since the last attempt, so its outcome stands: true if it left sheets, false
    // if it failed.
    if (!stale_) return sheets_.ready();
    // Incomplete input leaves stale_ set, so a later call tries again once the form is filled in.
    if (file_->text().isEmpty() || !PasswordGiven(&password)) return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const int32_t made = sheets_.Make(file_->text(), password, dw_paper(paper_->currentData().toInt()), &error);
    QApplication::restoreOverrideCursor();
    std::fill(password.begin(), password.end(), '\0');
    // Cleared after a failure too, so the same input is not tried again until something changes.
    stale_ = false;
    preview_->clear();
    summary_->setText(made == DW_OK ? sheets_.Summary() : error);
    // After a failure the loop does not run, which leaves the preview empty beside the error in
    // the summary.
    for (int k = 0; made == DW_OK && k < sheets_.sheets(); ++k)
        preview_->addItem(new QListWidgetItem(Framed(sheets_.Thumbnail(k, kThumbnailWidth)),
                                              QString("Sheet %1 of %2").arg(k + 1).arg(sheets_.sheets())));
    save_->setEnabled(made == DW_OK);
    print_->setEnabled(made == DW_OK);
    return made == DW_OK;
}

void BackupDialog::SaveAsPdf() {
    if (!Remake()) return;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString proposed = QFileInfo(file_->text()).fileName() + ".pdf";
    QString target = desktop_.ChooseSaveFile(this, text::kBackupSaveTitle, documents, proposed, PdfFilters());
    if (target.isEmpty()) return;
    // The ending is added before the check for an existing file, so the question is about the name
    // really written: "letter" becomes "letter.pdf", and that is what gets looked up.
    if (QFileInfo(target).suffix().isEmpty()) target += ".pdf";
    if (QFileInfo::exists(target) &&
        desktop_.ShowMessage(this, kMsgReplaceQuestion, text::ReplaceQuestion(target)) != MessageAnswer::kYes)
        return;
    const int32_t written = sheets_.WritePdf(target);
    if (written != DW_OK)
        desktop_.ShowMessage(this, kMsgCannotSave, text::CannotSave(target, dw_result_text(written)));
    else
        note_->setText(text::BackupSaved(target));
}

// Success is told in the note and failure in a message box. Spaces around the printer's name are
// dropped, so a field of blanks counts as empty and means the default printer.
void BackupDialog::Print() {
    if (!Remake()) return;
    QString message;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool sent = sheets_.Print(printer_->text().trimmed(), &message);
    QApplication::restoreOverrideCursor();
    if (sent)
        note_->setText(message);
    else
        desktop_.ShowMessage(this, kMsgCannotPrint, message);
}

} // namespace dw::app
