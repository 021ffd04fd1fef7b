#include "app/main_window.h"

#include "app/about_box.h"
#include "app/backup_dialog.h"
#include "app/document_panel.h"
#include "app/file_filters.h"
#include "app/saved_copy.h"
#include "app/scanned_file.h"
#include "app/settings.h"
#include "app/texts.h"
#include "readroad/output_entry.h"
#include "readroad/read_report.h"
#include "readroad/working_directory.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTimer>

namespace dw::app {
namespace {

constexpr int kBatchMilliseconds = 200; /* the read's lines reach the view five times a second */
constexpr int kDropPage = 0, kReadPage = 1;

} // namespace

MainWindow::MainWindow(Desktop &desktop, std::unique_ptr<Scanner> scanner, const QString &workingDirectory,
                       QWidget *parent)
    : QMainWindow(parent), desktop_(desktop), scanner_(std::move(scanner)), copies_(workingDirectory) {
    BuildCommands();
    BuildControls();
    batch_ = new QTimer(this);
    batch_->setInterval(kBatchMilliseconds);
    connect(batch_, &QTimer::timeout, this, [this] { TakeWhatCame(); });
    setAcceptDrops(true);
    UpdateCommandStates();
}

MainWindow::~MainWindow() = default;

QAction *MainWindow::action(Command command) const {
    return findChild<QAction *>("command" + QString::number(int(command)));
}

void MainWindow::closeEvent(QCloseEvent *event) {
    /* the read in progress owns the reader and its buffers until it returns: Cancel ends it */
    QStringList names;
    for (const QString &path : unkept_) names << QFileInfo(path).fileName();
    if (busy() || (!names.isEmpty() &&
                   desktop_.ShowMessage(this, kMsgQuitQuestion, text::QuitQuestion(names)) != MessageAnswer::kYes)) {
        event->ignore();
        return;
    }
    copies_.DeleteAll();
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!busy() && urls.size() == 1 && urls.first().isLocalFile()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (busy() || urls.size() != 1 || !urls.first().isLocalFile()) return;
    event->acceptProposedAction();
    ReadFile(urls.first().toLocalFile());
}

void MainWindow::UpdateCommandStates() {
    const bool idle = !busy(), document = idle && !documentPath_.isEmpty() && !dismissed_;
    for (Command c : {kCmdOpenAndRead, kCmdScan, kCmdClose, kCmdNewBackup}) action(c)->setEnabled(idle);
    for (Command c : {kCmdView, kCmdSaveAs, kCmdShowInFolder, kCmdDismiss}) action(c)->setEnabled(document);
    action(kCmdReport)->setEnabled(idle && reportAvailable_);
    action(kCmdSelectSource)->setEnabled(idle && sourceCount_ >= 2);
}

int MainWindow::CountSources() {
    if (sourceCount_ == -1) {
        std::vector<std::string> sources;
        sourceCount_ = scanner_->Available() && scanner_->ListSources(&sources) ? int(sources.size()) : 0;
    }
    return sourceCount_;
}

/* Leaves the read shown for a new one: its working copy goes at the next read when it
 * was saved or dismissed, else it stays until the program closes. */
bool MainWindow::BeginRead() {
    if (!savedPath_.isEmpty() || dismissed_) copies_.Release(readFolder_);
    statusList_->clear();
    stepList_->clear();
    outcome_->clear();
    outcome_->hide();
    panel_->hide();
    reportAvailable_ = dismissed_ = encrypted_ = false;
    documentPath_.clear();
    savedPath_.clear();
    QString error;
    readFolder_ = copies_.NewReadFolder(&error);
    if (readFolder_.isEmpty()) {
        stack_->setCurrentIndex(kReadPage);
        outcome_->setText(text::WorkingFolderRefused(copies_.root(), error));
        outcome_->show();
    }
    UpdateCommandStates();
    return !readFolder_.isEmpty();
}

void MainWindow::StartRead(const QString &path) {
    auto ask = [this](const QString &document, int attempt, bool wrong, PasswordAnswer done) {
        desktop_.AskPassword(this, PasswordRequest{document, attempt, 3, wrong}, std::move(done));
    };
    job_ = std::make_unique<ReadJob>(path, readFolder_, ask);
    connect(
        job_.get(), &ReadJob::finished, this, [this] { ReadFinished(); }, Qt::QueuedConnection);
    stack_->setCurrentIndex(kReadPage);
    progress_->setRange(0, 0);
    progress_->show();
    cancel_->setEnabled(true);
    cancel_->show();
    UpdateCommandStates();
    batch_->start();
    job_->Start();
}

void MainWindow::TakeWhatCame() {
    if (!job_) return;
    if (const QStringList lines = job_->TakeLines(); !lines.isEmpty()) {
        statusList_->addItems(lines);
        statusList_->setCurrentRow(statusList_->count() - 1);
    }
    stepList_->addItems(job_->TakeSteps());
    int done = 0, total = 0;
    job_->Progress(&done, &total);
    if (progress_->maximum() != total) progress_->setRange(0, total);
    if (total && progress_->value() != done) progress_->setValue(done);
}

void MainWindow::CancelRead() {
    if (!job_) return;
    job_->Cancel();
    cancel_->setEnabled(false);
    stepList_->addItem(text::kCancelling);
}

void MainWindow::ReadFinished() {
    TakeWhatCame();
    batch_->stop();
    const ReadResult read = job_->result();
    job_.reset(); /* joins the read's thread, which has ended */
    progress_->hide();
    cancel_->hide();
    reportAvailable_ = read.readerCalled;
    if (read.result == DW_OK) {
        documentPath_ = read.documentPath;
        unkept_ << documentPath_;
        encrypted_ = read.encrypted;
        ShowDocument();
    } else {
        outcome_->setText(OutcomeText(read));
        outcome_->show();
    }
    UpdateCommandStates();
}

void MainWindow::ShowDocument() {
    if (dismissed_ || documentPath_.isEmpty()) return panel_->hide();
    if (savedPath_.isEmpty())
        panel_->Show(QFileInfo(documentPath_), text::kKeptAt, documentPath_);
    else
        panel_->Show(QFileInfo(documentPath_), text::kSavedAt, savedPath_);
}

bool MainWindow::ChooseInputFile(QString *path) {
    QString directory;
    ReadSetting(kLastOpenDirectory, &directory);
    *path = desktop_.ChooseOpenFile(this, text::kOpenTitle, directory, OpenFilters());
    if (path->isEmpty()) return false;
    WriteSetting(kLastOpenDirectory, QFileInfo(*path).absolutePath() + "/");
    return true;
}

void MainWindow::OpenAndRead() {
    QString path;
    if (!busy() && ChooseInputFile(&path)) ReadFile(path);
}

void MainWindow::ReadFile(const QString &path) {
    if (!busy() && BeginRead()) StartRead(QFileInfo(path).absoluteFilePath());
}

void MainWindow::ReadFromScanner() {
    if (busy()) return;
    if (!scanner_->Available()) {
        desktop_.ShowMessage(this, kMsgNoScanner, text::kNoScanner);
        return;
    }
    QString scan;
    if (BeginRead() && AcquireFromScanner(&scan)) StartRead(scan);
}

void MainWindow::SelectSource() {
    if (busy()) return;
    std::vector<std::string> sources;
    const bool listed = scanner_->Available() && scanner_->ListSources(&sources);
    if (sourceCount_ == -1) sourceCount_ = int(sources.size());
    if (!listed && sources.empty()) {
        desktop_.ShowMessage(this, kMsgNoScanner, text::kNoScanner);
        return;
    }
    QStringList names;
    for (const std::string &source : sources) names << QString::fromStdString(source);
    const int chosen = desktop_.ChooseSource(this, names, chosenSource_);
    if (chosen >= 0) chosenSource_ = chosen; /* kept for the rest of the run */
}

bool MainWindow::AcquireFromScanner(QString *path) {
    std::vector<std::string> sources;
    const bool listed = scanner_->ListSources(&sources);
    if (sourceCount_ == -1) sourceCount_ = int(sources.size());
    ScannedFile file(readFolder_.toStdString());
    if ((!listed && sources.empty()) || !file.Create()) {
        desktop_.ShowMessage(this, kMsgNoScanner, text::kNoScanner);
        return false;
    }
    QProgressDialog progress("Scanning...", text::kCancel, 0, 100, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    std::string error;
    const ScanResult result = scanner_->Acquire(
        chosenSource_ < int(sources.size()) ? chosenSource_ : 0,
        [&](int percent) {
            progress.setValue(percent);
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        },
        [&](const PageImage &page) { return file.SavePage(page); }, &error);
    progress.reset();
    if (result != ScanResult::kDone || file.pages() == 0) {
        file.Remove();
        return false;
    }
    *path = QString::fromStdString(file.path());
    return true;
}

void MainWindow::View() {
    if (busy() || documentPath_.isEmpty() || dismissed_) return;
    const QString name = QFileInfo(documentPath_).fileName();
    if (IsExecutableName(documentPath_.toStdString()) &&
        desktop_.ShowMessage(this, kMsgRunsQuestion, text::RunsQuestion(name)) != MessageAnswer::kYes)
        return;
    if (!desktop_.OpenWithShell(documentPath_)) desktop_.ShowMessage(this, kMsgNoProgram, text::NoProgram(name));
}

void MainWindow::ShowInFolder() {
    if (busy() || documentPath_.isEmpty() || dismissed_) return;
    const QString path = savedPath_.isEmpty() ? documentPath_ : savedPath_;
    if (!desktop_.ShowInFolder(path))
        desktop_.ShowMessage(this, kMsgNoProgram, text::NoProgram(QFileInfo(path).absolutePath()));
}

void MainWindow::Dismiss() {
    if (busy() || documentPath_.isEmpty()) return;
    dismissed_ = true;
    unkept_.removeAll(documentPath_);
    copies_.Release(readFolder_);
    panel_->hide();
    stack_->setCurrentIndex(kDropPage);
    UpdateCommandStates();
}

void MainWindow::Report() {
    if (busy() || !reportAvailable_) return;
    std::string error;
    if (!PrepareWorkingDirectory(copies_.root().toStdString(), &error)) return;
    std::vector<std::string> lines;
    for (int row = 0; row < statusList_->count(); ++row)
        lines.push_back(statusList_->item(row)->text().toStdString());
    const QString report = QDir(copies_.root()).filePath(kReportName);
    if (WriteReadReport(copies_.root().toStdString(), lines) != DW_OK)
        desktop_.ShowMessage(this, kMsgCannotSave, text::CannotSave(report, "the folder cannot be written"));
    else if (!desktop_.OpenWithShell(report))
        desktop_.ShowMessage(this, kMsgNoProgram, text::NoProgram(report));
}

void MainWindow::NewBackup() {
    if (busy()) return;
    BackupDialog dialog(desktop_, this);
    dialog.exec();
}

void MainWindow::About() {
    AboutBox box(this);
    box.exec();
}

} // namespace dw::app
