#pragma once
/* The main window: the drop zone, the steps of a read in words with its progress and
 * Cancel, the document read with its buttons, the Details pane of status lines, and the
 * commands that read a document from a file or a scanner, keep it, report the read and
 * make a paper backup. */
#include "app/desktop.h"
#include "app/read_job.h"
#include "app/scanner.h"
#include "app/working_copies.h"

#include <QMainWindow>
#include <QString>

#include <memory>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace dw::app {

class DocumentPanel;

/* The lines of steps in sight while a read is under way or one document is shown. */
inline constexpr int kStepLines = 3;

/* The commands of the menus. */
enum Command {
    kCmdSelectSource = 40001,
    kCmdAbout = 40003,
    kCmdView = 40005,
    kCmdReport = 40006,
    kCmdScan = 40009,
    kCmdOpenAndRead = 40011,
    kCmdSaveAs = 40012,
    kCmdClose = 40013, /* Quit */
    kCmdShowInFolder = 40020,
    kCmdDismiss = 40021,
    kCmdNewBackup = 40022,
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    /* The working directory holds the working copies of the documents read, the scanned
     * pages and the report. */
    MainWindow(Desktop &desktop, std::unique_ptr<Scanner> scanner, const QString &workingDirectory,
               QWidget *parent = nullptr);
    ~MainWindow() override;

    QAction *action(Command command) const;
    QListWidget *statusList() const { return statusList_; }
    QListWidget *stepList() const { return stepList_; }
    DocumentPanel *documentPanel() const { return panel_; }
    QLabel *outcomeLabel() const { return outcome_; }
    QLabel *dropHint() const { return dropHint_; }
    QProgressBar *progressBar() const { return progress_; }
    QPushButton *cancelButton() const { return cancel_; }
    QToolButton *detailsButton() const { return details_; }
    QMenu *fileMenu() const { return fileMenu_; }
    QMenu *documentMenu() const { return documentMenu_; }
    QMenu *helpMenu() const { return helpMenu_; }
    /* The working copy of the document read (of a stack: the one selected in the list),
     * and the copy saved of it (empty: none). */
    const QString &documentPath() const;
    const QString &savedPath() const;
    /* The documents a stack of pages held and the pages that held nothing readable;
     * hidden after the read of one document. */
    QListWidget *documentList() const { return documentList_; }
    const QString &workingDirectory() const { return copies_.root(); }
    bool busy() const { return job_ != nullptr; }
    Scanner &scanner() { return *scanner_; }

public slots:
    void OpenAndRead();
    /* Reads a file given on the command line or dropped on the window. */
    void ReadFile(const QString &path);
    /* Reads the files together: their pages as one stack. */
    void ReadFiles(const QStringList &paths);
    void ReadFromScanner();
    void SelectSource();
    void View();
    void SaveAs();
    void ShowInFolder();
    void Dismiss();
    void Report();
    void NewBackup();
    void About();
    void CancelRead();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void BuildControls();
    QWidget *BuildDropZone();
    QWidget *BuildReadView();
    void BuildDetails(QWidget *central);
    void BuildCommands();
    bool BeginRead();
    void StartRead(const QStringList &paths);
    void TakeWhatCame();
    void ReadFinished();
    bool ChooseInputFiles(QStringList *paths);
    bool AcquireFromScanner(QString *path);
    int CountSources();
    void UpdateCommandStates();
    void ShowDocument();
    void ShowStack(const ReadResult &read);
    void SelectDocument(int row);
    void KeepRowsInSight();
    /* Hides the row of the document dismissed and shows the next whole one; false when
     * none is left. */
    bool DismissFromList();
    /* The document the Document commands act on: shown, not dismissed; else null. */
    struct Kept;
    Kept *Shown();

    Desktop &desktop_;
    std::unique_ptr<Scanner> scanner_;
    WorkingCopies copies_;
    std::unique_ptr<ReadJob> job_;
    QTimer *batch_ = nullptr; /* takes the read's lines and steps into the view */
    QStackedWidget *stack_ = nullptr;
    QLabel *dropHint_ = nullptr;
    QListWidget *stepList_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QLabel *outcome_ = nullptr;
    QListWidget *documentList_ = nullptr;
    DocumentPanel *panel_ = nullptr;
    QToolButton *details_ = nullptr;
    QListWidget *statusList_ = nullptr;
    QMenu *fileMenu_ = nullptr;
    QMenu *documentMenu_ = nullptr;
    QMenu *helpMenu_ = nullptr;
    bool reportAvailable_ = false;
    int sourceCount_ = -1; /* not counted yet */
    int chosenSource_ = 0;
    QString readFolder_; /* of the read shown */
    /* A document of the read shown: its working copy, the folder that holds it, the copy
     * saved of it. */
    struct Kept {
        QString path, folder, saved;
        bool encrypted = false, dismissed = false;
    };
    std::vector<Kept> kept_;
    int current_ = -1;   /* the one the panel shows */
    QStringList unkept_; /* working copies of this run neither saved nor dismissed */
};

} // namespace dw::app
