#pragma once
/* The main window: a toolbar, a menu bar, the status list and the output list, and the
 * commands that read a document from an image file or a scanner, show it, save it and
 * write the report. */
#include "app/desktop.h"
#include "app/scanner.h"

#include <QMainWindow>
#include <QString>

#include <memory>

class QAction;
class QListWidget;
class QMenu;

namespace dw::app {

/* The command identifiers of the menu and the toolbar. */
enum Command {
    kCmdSelectSource = 40001,
    kCmdAbout = 40003,
    kCmdView = 40005,
    kCmdReport = 40006,
    kCmdScan = 40009,
    kCmdOpenAndRead = 40011,
    kCmdSaveAs = 40012,
    kCmdClose = 40013,
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    /* The working directory holds the extracted document, the scanned page and the report. */
    MainWindow(Desktop &desktop, std::unique_ptr<Scanner> scanner, const QString &workingDirectory,
               QWidget *parent = nullptr);
    ~MainWindow() override;

    /* The menu's command; the toolbar's button for it is button(command). */
    QAction *action(Command command) const;
    QAction *button(Command command) const;
    QListWidget *statusList() const { return statusList_; }
    QListWidget *outputList() const { return outputList_; }
    QMenu *fileMenu() const { return fileMenu_; }
    QMenu *documentMenu() const { return documentMenu_; }
    const QString &documentPath() const { return documentPath_; }
    const QString &workingDirectory() const { return workingDirectory_; }
    bool busy() const { return busy_; }
    Scanner &scanner() { return *scanner_; }

public slots:
    void OpenAndRead();
    /* Reads a file given on the command line or dropped on the window. */
    void ReadFile(const QString &path);
    void ReadFromScanner();
    void SelectSource();
    void View();
    void SaveAs();
    void Report();
    void About();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void BuildControls();
    void BuildCommands();
    void ResetForNewRead();
    bool ChooseInputFile();
    bool ChooseSaveFile(const QString &proposedName, QString *chosen);
    void RunReadPipeline();
    bool AcquireFromScanner();
    int CountSources();
    void UpdateCommandStates();
    void UpdatePopupMenu(QMenu *menu);
    void SetBusy(bool busy);
    void AppendOutputEntry(const QString &path);

    Desktop &desktop_;
    std::unique_ptr<Scanner> scanner_;
    QString workingDirectory_;
    QListWidget *statusList_ = nullptr;
    QListWidget *outputList_ = nullptr;
    QMenu *fileMenu_ = nullptr;
    QMenu *documentMenu_ = nullptr;
    bool documentAvailable_ = false;
    bool reportAvailable_ = false;
    bool busy_ = false;
    int sourceCount_ = -1; /* not counted yet */
    int chosenSource_ = 0;
    QString inputPath_;
    QString documentPath_;
};

} // namespace dw::app
