/*
 * Carries a read from the choice of files to the document on the panel and runs the commands on
 * that document. ReadFiles and ReadFromScanner both pass through BeginRead, which clears the last
 * read and makes a folder, and then StartRead, which gives the paths to a ReadJob on a thread of
 * its own. While it runs, a timer calls TakeWhatCame to bring its lines and steps into the lists;
 * ReadFinished takes the result and drops the job. A job_ that is not null is what busy() means,
 * and it bars a second read. kept_ and current_ belong to the read shown, while unkept_ gathers
 * paths over the whole run for the question at closing.
 */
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

#include <algorithm>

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
    // Uses what action() finds without a null test, so the commands must exist by now.
    UpdateCommandStates();
}

MainWindow::~MainWindow() = default;

// Returns a reference, so the empty case needs a string that outlives the call. Unlike Shown(),
// this does not ask whether the document was dismissed.
const QString &MainWindow::documentPath() const {
    static const QString none;
    return current_ >= 0 ? kept_[size_t(current_)].path : none;
}

const QString &MainWindow::savedPath() const {
    static const QString none;
    return current_ >= 0 ? kept_[size_t(current_)].saved : none;
}

// The pointer goes into kept_ and holds only until that vector changes: BeginRead clears it and
// ReadFinished adds to it.
MainWindow::Kept *MainWindow::Shown() {
    return current_ >= 0 && !kept_[size_t(current_)].dismissed ? &kept_[size_t(current_)] : nullptr;
}

// Looked up by object name, so kCmdView is the child called "command40005"; null when no child
// bears the name.
QAction *MainWindow::action(Command command) const {
    return findChild<QAction *>("command" + QString::number(int(command)));
}

void MainWindow::closeEvent(QCloseEvent *event) {
    /* the read in progress owns the reader and its buffers until it returns: Cancel ends it */
    QStringList names;
    for (const QString &path : unkept_) names << QFileInfo(path).fileName();
    // busy() is tested first, so no question is put while a read runs. With no name in the list
    // the window closes without asking.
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
    // all_of is true for an empty list, hence the separate test that there are URLs at all.
    if (!busy() && !urls.isEmpty() && std::all_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); }))
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    QStringList paths;
    for (const QUrl &url : urls)
        if (url.isLocalFile()) paths << url.toLocalFile();
    // One URL that is not a local file refuses the whole drop: three URLs with two local files
    // give 2 against 3. busy() is tested again because a read may have begun since the drag
    // entered.
    if (busy() || paths.isEmpty() || paths.size() != urls.size()) return;
    event->acceptProposedAction();
    ReadFiles(paths);
}

void MainWindow::UpdateCommandStates() {
    const bool idle = !busy(), document = idle && Shown();
    for (Command c : {kCmdOpenAndRead, kCmdScan, kCmdClose, kCmdNewBackup}) action(c)->setEnabled(idle);
    for (Command c : {kCmdView, kCmdSaveAs, kCmdShowInFolder, kCmdDismiss}) action(c)->setEnabled(document);
    action(kCmdReport)->setEnabled(idle && reportAvailable_);
    // A count of -1, not counted yet, keeps the command off just as 0 and 1 do.
    action(kCmdSelectSource)->setEnabled(idle && sourceCount_ >= 2);
}

// Asks the scanner once and keeps the number. A scanner that is not available, or a listing that
// fails, counts as 0, and that 0 is kept too.
int MainWindow::CountSources() {
    if (sourceCount_ == -1) {
        std::vector<std::string> sources;
        sourceCount_ = scanner_->Available() && scanner_->ListSources(&sources) ? int(sources.size()) : 0;
    }
    return sourceCount_;
}

/* Leaves the read shown for a new one: each working copy goes at the next read when it
 * was saved or dismissed, else it stays until the program closes; the read's folder goes
 * with the last of them. */
bool MainWindow::BeginRead() {
    // Starts false when nothing was kept, so readFolder_ is left alone, as before the first read
    // when it is still empty.
    bool allLet = !kept_.empty();
    for (const Kept &kept : kept_) {
        const bool let = !kept.saved.isEmpty() || kept.dismissed;
        if (let) copies_.Release(kept.folder);
        allLet = allLet && let;
    }
    // For a single document kept.folder is readFolder_ itself, so Release is called for the same
    // folder twice.
    if (allLet) copies_.Release(readFolder_);
    statusList_->clear();
    stepList_->clear();
    outcome_->clear();
    outcome_->hide();
    documentList_->clear();
    documentList_->hide();
    documentList_->setMinimumHeight(0);
    stepList_->setMinimumHeight(kStepLines * fontMetrics().height());
    panel_->hide();
    reportAvailable_ = false;
    // unkept_ is not cleared with it: documents of earlier reads that were neither saved nor
    // dismissed must still be named when the window closes.
    kept_.clear();
    current_ = -1;
    QString error;
    readFolder_ = copies_.NewReadFolder(&error);
    if (readFolder_.isEmpty()) {
        // StartRead, which otherwise turns to this page, will not run after a refusal, so the page
        // is turned here to show the reason.
        stack_->setCurrentIndex(kReadPage);
        outcome_->setText(text::WorkingFolderRefused(copies_.root(), error));
        outcome_->show();
    }
    UpdateCommandStates();
    return !readFolder_.isEmpty();
}

void MainWindow::StartRead(const QStringList &paths) {
    auto ask = [this](const QString &document, int attempt, bool wrong, PasswordAnswer done) {
        desktop_.AskPassword(this, PasswordRequest{document, attempt, 3, wrong}, std::move(done));
    };
    job_ = std::make_unique<ReadJob>(paths, readFolder_, ask);
    // finished is emitted on the job's own thread, and ReadFinished destroys the job, which joins
    // that thread. Run directly it would have the thread wait for itself, so the call must go
    // through the queue.
    connect(
        job_.get(), &ReadJob::finished, this, [this] { ReadFinished(); }, Qt::QueuedConnection);
    stack_->setCurrentIndex(kReadPage);
    // A range of 0 to 0 makes Qt show a bar that only says busy; TakeWhatCame sets the real range
    // once the number of lines is known.
    progress_->setRange(0, 0);
    progress_->show();
    cancel_->setEnabled(true);
    cancel_->show();
    UpdateCommandStates();
    batch_->start();
    // Started last, so the connection and the controls are ready before the thread can send
    // anything.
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
    // The range goes before the value, since QProgressBar ignores a value outside its range. With
    // 300 of 1200 lines done the range becomes 0 to 1200 and then the value 300; a total back at 0
    // returns the bar to busy.
    if (progress_->maximum() != total) progress_->setRange(0, total);
    if (total && progress_->value() != done) progress_->setValue(done);
}

void MainWindow::CancelRead() {
    if (!job_) return;
    // The job lives on until finished arrives, so the window stays busy after this and only the
    // button goes off.
    job_->Cancel();
    cancel_->setEnabled(false);
    stepList_->addItem(text::kCancelling);
}

void MainWindow::ReadFinished() {
    // Takes what came since the last tick of the timer; it would be lost with the job.
    TakeWhatCame();
    batch_->stop();
    // A copy, because the next step destroys the job that holds the result.
    const ReadResult read = job_->result();
    job_.reset(); /* joins the read's thread, which has ended */
    progress_->hide();
    cancel_->hide();
    reportAvailable_ = read.readerCalled;
    // Asked before the result: a stack reports the first failure among its documents, though
    // others of it may have been written.
    if (read.stack()) {
        ShowStack(read);
    } else if (read.result == DW_OK) {
        kept_.push_back({read.documentPath, readFolder_, {}, read.encrypted, false});
        current_ = 0;
        unkept_ << read.documentPath;
        ShowDocument();
    } else {
        outcome_->setText(OutcomeText(read));
        outcome_->show();
    }
    // Must follow job_.reset(), else busy() would still hold and the commands would stay off.
    UpdateCommandStates();
}

void MainWindow::ShowDocument() {
    const Kept *kept = Shown();
    if (!kept) return panel_->hide();
    // The file information is the working copy's in both cases; only the place named changes once
    // a copy is saved.
    if (kept->saved.isEmpty())
        panel_->Show(QFileInfo(kept->path), text::kKeptAt, kept->path);
    else
        panel_->Show(QFileInfo(kept->path), text::kSavedAt, kept->saved);
}

bool MainWindow::ChooseInputFiles(QStringList *paths) {
    QString directory;
    ReadSetting(kLastOpenDirectory, &directory);
    *paths = desktop_.ChooseOpenFiles(this, text::kOpenTitle, directory, OpenFilters());
    if (paths->isEmpty()) return false;
    // Reached only when files were chosen, so a cancelled dialog leaves the remembered folder as
    // it was. A first file /data/in/a.png stores "/data/in/".
    WriteSetting(kLastOpenDirectory, QFileInfo(paths->first()).absolutePath() + "/");
    return true;
}

void MainWindow::OpenAndRead() {
    QStringList paths;
    if (!busy() && ChooseInputFiles(&paths)) ReadFiles(paths);
}

void MainWindow::ReadFile(const QString &path) { ReadFiles({path}); }

void MainWindow::ReadFiles(const QStringList &paths) {
    QStringList absolute;
    for (const QString &path : paths) absolute << QFileInfo(path).absoluteFilePath();
    // The order matters: BeginRead clears the read on view, so it runs only when a new read can
    // really start, and StartRead only when BeginRead made a folder.
    if (!busy() && !paths.isEmpty() && BeginRead()) StartRead(absolute);
}

void MainWindow::ReadFromScanner() {
    if (busy()) return;
    // Tested before BeginRead, so a missing scanner leaves the last read on view.
    if (!scanner_->Available()) {
        desktop_.ShowMessage(this, kMsgNoScanner, text::kNoScanner);
        return;
    }
    QString scan;
    // The scan is written into the folder BeginRead makes, so it cannot come first. A scan that
    // fails or is cancelled starts no read, but the last one is already cleared.
    if (BeginRead() && AcquireFromScanner(&scan)) StartRead({scan});
}

void MainWindow::SelectSource() {
    if (busy()) return;
    std::vector<std::string> sources;
    const bool listed = scanner_->Available() && scanner_->ListSources(&sources);
    if (sourceCount_ == -1) sourceCount_ = int(sources.size());
    // A listing that reports failure is still used when it yielded names.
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
    // Create comes last in the test, so no file is made when there is no source to scan from.
    if ((!listed && sources.empty()) || !file.Create()) {
        desktop_.ShowMessage(this, kMsgNoScanner, text::kNoScanner);
        return false;
    }
    QProgressDialog progress("Scanning...", text::kCancel, 0, 100, this);
    // job_ is still null during the scan, so busy() is false; it is this modality that keeps input
    // from the window behind.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    std::string error;
    // Acquire returns only when the scan is over, so the progress callback handles events itself
    // to keep the dialog painted and its Cancel alive; returning false asks for a stop. A chosen
    // source beyond the present list falls back to the first: choice 2 with two sources listed
    // gives 0.
    const ScanResult result = scanner_->Acquire(
        chosenSource_ < int(sources.size()) ? chosenSource_ : 0,
        [&](int percent) {
            progress.setValue(percent);
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        },
        [&](const PageImage &page) { return file.SavePage(page); }, &error);
    progress.reset();
    // A scan that ends well without a single page counts as none, and its file is removed.
    if (result != ScanResult::kDone || file.pages() == 0) {
        file.Remove();
        return false;
    }
    *path = QString::fromStdString(file.path());
    return true;
}

void MainWindow::View() {
    const Kept *kept = Shown();
    if (busy() || !kept) return;
    const QString name = QFileInfo(kept->path).fileName();
    // Judged by the name of the working copy; an answer other than Yes leaves it unopened.
    if (IsExecutableName(kept->path.toStdString()) &&
        desktop_.ShowMessage(this, kMsgRunsQuestion, text::RunsQuestion(name)) != MessageAnswer::kYes)
        return;
    if (!desktop_.OpenWithShell(kept->path)) desktop_.ShowMessage(this, kMsgNoProgram, text::NoProgram(name));
}

void MainWindow::ShowInFolder() {
    const Kept *kept = Shown();
    if (busy() || !kept) return;
    const QString path = kept->saved.isEmpty() ? kept->path : kept->saved;
    if (!desktop_.ShowInFolder(path))
        desktop_.ShowMessage(this, kMsgNoProgram, text::NoProgram(QFileInfo(path).absolutePath()));
}

/* The document shown is let go; of a stack, the next whole one is shown, and the window
 * goes back to its empty state after the last. */
void MainWindow::Dismiss() {
    Kept *kept = Shown();
    if (busy() || !kept) return;
    // Set before the rest, so that Shown() no longer gives this document when the commands are
    // updated. The entry stays in kept_, which keeps the pointer valid to the end.
    kept->dismissed = true;
    // The window no longer asks about this document when it closes.
    unkept_.removeAll(kept->path);
    copies_.Release(kept->folder);
    if (!DismissFromList()) {
        panel_->hide();
        stack_->setCurrentIndex(kDropPage);
    }
    UpdateCommandStates();
}

void MainWindow::Report() {
    if (busy() || !reportAvailable_) return;
    std::string error;
    if (!PrepareWorkingDirectory(copies_.root().toStdString(), &error)) return;
    std::vector<std::string> lines;
    // The lines are read back from the list, so the report holds what the Details pane shows.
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
