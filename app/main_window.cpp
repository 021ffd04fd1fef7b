#include "app/main_window.h"

#include "app/about_box.h"
#include "app/file_filters.h"
#include "app/scanned_file.h"
#include "app/settings.h"
#include "app/window_front_end.h"
#include "readroad/output_entry.h"
#include "readroad/read_report.h"
#include "readroad/read_road.h"
#include "readroad/string_table.h"
#include "readroad/working_directory.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QSaveFile>
#include <QFile>

namespace dw::app {

MainWindow::MainWindow(Desktop &desktop, std::unique_ptr<Scanner> scanner, const QString &workingDirectory,
                       QWidget *parent)
    : QMainWindow(parent), desktop_(desktop), scanner_(std::move(scanner)), workingDirectory_(workingDirectory) {
    BuildCommands();
    BuildControls();
    setAcceptDrops(true);
    UpdateCommandStates();
}

MainWindow::~MainWindow() = default;

QAction *MainWindow::action(Command command) const {
    return findChild<QAction *>("command" + QString::number(int(command)));
}

QAction *MainWindow::button(Command command) const {
    return findChild<QAction *>("button" + QString::number(int(command)));
}

void MainWindow::closeEvent(QCloseEvent *event) {
    /* the read in progress owns the reader and its buffers until it returns */
    if (busy_)
        event->ignore();
    else
        event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!busy_ && urls.size() == 1 && urls.first().isLocalFile()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (busy_ || urls.size() != 1 || !urls.first().isLocalFile()) return;
    event->acceptProposedAction();
    ReadFile(urls.first().toLocalFile());
}

void MainWindow::SetBusy(bool busy) {
    busy_ = busy;
    for (Command c : {kCmdOpenAndRead, kCmdScan, kCmdSelectSource, kCmdClose}) action(c)->setEnabled(!busy);
    if (busy)
        for (Command c : {kCmdView, kCmdSaveAs, kCmdReport}) action(c)->setEnabled(false);
    else
        UpdateCommandStates();
}

void MainWindow::UpdateCommandStates() {
    action(kCmdView)->setEnabled(documentAvailable_);
    action(kCmdSaveAs)->setEnabled(documentAvailable_);
    action(kCmdReport)->setEnabled(reportAvailable_);
}

void MainWindow::UpdatePopupMenu(QMenu *menu) {
    if (menu == documentMenu_) {
        action(kCmdView)->setEnabled(documentAvailable_ && !busy_);
        action(kCmdSaveAs)->setEnabled(documentAvailable_ && !busy_);
    } else if (menu == fileMenu_) {
        action(kCmdSelectSource)->setEnabled(!busy_ && CountSources() >= 2);
    }
}

int MainWindow::CountSources() {
    if (sourceCount_ == -1) {
        std::vector<std::string> sources;
        sourceCount_ = scanner_->Available() && scanner_->ListSources(&sources) ? int(sources.size()) : 0;
    }
    return sourceCount_;
}

void MainWindow::ResetForNewRead() {
    ClearDirectoryFiles(workingDirectory_.toStdString());
    statusList_->clear();
    outputList_->clear();
    reportAvailable_ = documentAvailable_ = false;
    inputPath_.clear();
    documentPath_.clear();
}

bool MainWindow::ChooseInputFile() {
    QString directory;
    ReadSetting(kLastOpenDirectory, &directory);
    const QString path = desktop_.ChooseOpenFile(this, StringText(kStrOpenFileTitle), directory,
                                                 DialogFilters(kStrOpenFilter));
    if (path.isEmpty()) return false;
    WriteSetting(kLastOpenDirectory, QFileInfo(path).absolutePath() + "/");
    inputPath_ = path;
    return true;
}

void MainWindow::RunReadPipeline() {
    if (inputPath_.isEmpty()) return;
    SetBusy(true);
    std::string error;
    PrepareWorkingDirectory(workingDirectory_.toStdString(), &error); /* a failure shows as the file's */
    WindowFrontEnd front(this, desktop_, statusList_);
    const ReadOutcome outcome = dw::RunReadPipeline(inputPath_.toStdString(), workingDirectory_.toStdString(),
                                                    front.Ends());
    reportAvailable_ = outcome.readerCalled;
    if (outcome.result == DW_OK) {
        documentAvailable_ = true;
        documentPath_ = QString::fromStdString(outcome.documentPath);
        AppendOutputEntry(documentPath_);
    }
    SetBusy(false);
}

void MainWindow::OpenAndRead() {
    if (busy_) return;
    ResetForNewRead();
    if (ChooseInputFile()) RunReadPipeline();
    UpdateCommandStates();
}

void MainWindow::ReadFile(const QString &path) {
    if (busy_) return;
    ResetForNewRead();
    inputPath_ = QFileInfo(path).absoluteFilePath();
    RunReadPipeline();
    UpdateCommandStates();
}

void MainWindow::ReadFromScanner() {
    if (busy_) return;
    if (!scanner_->Available()) {
        desktop_.ShowMessage(this, kStrNoScanner, StringText(kStrNoScanner));
        return;
    }
    ResetForNewRead();
    if (AcquireFromScanner()) RunReadPipeline();
    UpdateCommandStates();
}

void MainWindow::SelectSource() {
    if (busy_) return;
    if (!scanner_->Available()) {
        desktop_.ShowMessage(this, kStrNoScanner, StringText(kStrNoScanner));
        return;
    }
    std::vector<std::string> sources;
    const bool listed = scanner_->ListSources(&sources);
    if (sourceCount_ == -1) sourceCount_ = int(sources.size());
    if (!listed && sources.empty()) {
        desktop_.ShowMessage(this, kStrNoScanner, StringText(kStrNoScanner));
        return;
    }
    QStringList names;
    for (const std::string &source : sources) names << QString::fromStdString(source);
    const int chosen = desktop_.ChooseSource(this, names, chosenSource_);
    if (chosen >= 0) chosenSource_ = chosen; /* kept for the rest of the run */
}

bool MainWindow::AcquireFromScanner() {
    std::vector<std::string> sources;
    const bool listed = scanner_->ListSources(&sources);
    if (sourceCount_ == -1) sourceCount_ = int(sources.size());
    if (!listed && sources.empty()) {
        desktop_.ShowMessage(this, kStrNoScanner, StringText(kStrNoScanner));
        return false;
    }
    std::string error;
    PrepareWorkingDirectory(workingDirectory_.toStdString(), &error);
    ScannedFile file(workingDirectory_.toStdString());
    if (!file.Create()) {
        desktop_.ShowMessage(this, kStrNoScanner, StringText(kStrNoScanner));
        return false;
    }
    SetBusy(true);
    QProgressDialog progress("Scanning...", "Cancel", 0, 100, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    const ScanResult result = scanner_->Acquire(
        chosenSource_ < int(sources.size()) ? chosenSource_ : 0,
        [&](int percent) {
            progress.setValue(percent);
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        },
        [&](const PageImage &page) { return file.SavePage(page); }, &error);
    progress.reset();
    SetBusy(false);
    if (result != ScanResult::kDone || file.pages() == 0) {
        file.Remove();
        return false;
    }
    inputPath_ = QString::fromStdString(file.path());
    return true;
}

void MainWindow::AppendOutputEntry(const QString &path) {
    const QFileInfo info(path);
    auto *item =
        new QListWidgetItem(DocumentIcon(info),
                            QString::fromStdString(EntryLabel(info.fileName().toStdString(), uint64_t(info.size()))));
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    outputList_->addItem(item);
}

void MainWindow::View() {
    if (busy_ || !documentAvailable_) return;
    if (IsExecutableName(documentPath_.toStdString()) &&
        desktop_.ShowMessage(this, kStrExecutableQuestion, StringText(kStrExecutableQuestion)) != MessageAnswer::kYes)
        return;
    desktop_.OpenWithShell(documentPath_);
    update();
}

bool MainWindow::ChooseSaveFile(const QString &proposedName, QString *chosen) {
    QString directory;
    if (ReadSetting(kLastSaveDirectory, &directory) && !QDir(directory).exists()) QDir().mkpath(directory);
    const QString path = desktop_.ChooseSaveFile(this, StringText(kStrSaveFileTitle), directory, proposedName,
                                                 DialogFilters(kStrSaveFilter));
    if (path.isEmpty()) return false;
    *chosen = path;
    WriteSetting(kLastSaveDirectory, QFileInfo(path).absolutePath() + "/");
    return true;
}

void MainWindow::SaveAs() {
    if (busy_ || !documentAvailable_) return;
    QString target;
    if (ChooseSaveFile(QFileInfo(documentPath_).fileName(), &target)) {
        QFile source(documentPath_);
        QSaveFile copy(target); /* a failed copy leaves an existing file as it was */
        const bool copied = source.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly) &&
                            copy.write(source.readAll()) == source.size() && copy.commit();
        if (!copied) {
            desktop_.ShowMessage(this, kStrCannotSave,
                                 QString::fromStdString(FormatString(kStrCannotSave, target.toStdString())));
            return;
        }
    }
    update();
}

void MainWindow::Report() {
    if (busy_ || !reportAvailable_) return;
    std::string error;
    if (!PrepareWorkingDirectory(workingDirectory_.toStdString(), &error)) return;
    std::vector<std::string> lines;
    for (int row = 0; row < statusList_->count(); ++row)
        lines.push_back(statusList_->item(row)->text().toStdString());
    if (WriteReadReport(workingDirectory_.toStdString(), lines) != DW_OK) return;
    desktop_.OpenWithShell(QDir(workingDirectory_).filePath(kReportName));
}

void MainWindow::About() {
    AboutBox box(this);
    box.exec();
}

} // namespace dw::app
