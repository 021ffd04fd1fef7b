/* The main window's controls and commands, laid out in the dialog units the window has
 * always been drawn in (351 x 181 of its font). */
#include "app/dialog_units.h"
#include "app/main_window.h"
#include "app/pictograms.h"
#include "readroad/string_table.h"

#include <QAction>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace dw::app {
namespace {

QListWidget *List(QWidget *parent, const char *name) {
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setFocusPolicy(Qt::StrongFocus);
    return list;
}

} // namespace

void MainWindow::BuildCommands() {
    const auto make = [this](Command command, const char *text, const std::function<void()> &run) {
        auto *action = new QAction(text, this);
        action->setObjectName("command" + QString::number(int(command)));
        action->setData(int(command));
        connect(action, &QAction::triggered, this, run);
        return action;
    };
    QAction *read = make(kCmdOpenAndRead, "&Open && Read...", [this] { OpenAndRead(); });
    QAction *scan = make(kCmdScan, "&Read From Scanner..", [this] { ReadFromScanner(); });
    QAction *source = make(kCmdSelectSource, "&Select Source...", [this] { SelectSource(); });
    QAction *close = make(kCmdClose, "&Close", [this] { this->close(); });
    QAction *view = make(kCmdView, "&View", [this] { View(); });
    QAction *save = make(kCmdSaveAs, "&Save As...", [this] { SaveAs(); });
    QAction *report = make(kCmdReport, "&Report", [this] { Report(); });
    QAction *about = make(kCmdAbout, "&About", [this] { About(); });

    fileMenu_ = menuBar()->addMenu("&File");
    fileMenu_->addActions({read, scan, source});
    fileMenu_->addSeparator();
    fileMenu_->addAction(close);
    documentMenu_ = menuBar()->addMenu("&Document");
    documentMenu_->addActions({view, save});
    menuBar()->addAction(report);
    menuBar()->addAction(about);
    source->setEnabled(false); /* until the sources are counted when the menu opens */
    connect(fileMenu_, &QMenu::aboutToShow, this, [this] { UpdatePopupMenu(fileMenu_); });
    connect(documentMenu_, &QMenu::aboutToShow, this, [this] { UpdatePopupMenu(documentMenu_); });

    /* The toolbar's buttons give the menu's commands with their pictures and tips; they
     * follow the commands' enabled state. */
    auto *toolbar = addToolBar("toolbar101");
    toolbar->setObjectName("toolbar101");
    toolbar->setMovable(false);
    toolbar->setIconSize(QSize(57, 16));
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const struct {
        QAction *command;
        ToolImage image;
        StringId tip;
    } buttons[] = {{read, ToolImage::kRead, kStrOpenTip},
                   {scan, ToolImage::kScan, kStrScanTip},
                   {view, ToolImage::kView, kStrViewTip},
                   {save, ToolImage::kSaveAs, kStrSaveTip},
                   {report, ToolImage::kReport, kStrReportTip}};
    for (const auto &b : buttons) {
        QAction *button = toolbar->addAction(QIcon(ToolbarImage(b.image)), b.command->text());
        button->setObjectName("button" + b.command->data().toString());
        button->setToolTip(StringText(b.tip));
        connect(button, &QAction::triggered, b.command, &QAction::trigger);
        connect(b.command, &QAction::changed, button,
                [button, command = b.command] { button->setEnabled(command->isEnabled()); });
    }
}

void MainWindow::BuildControls() {
    setWindowTitle(StringText(kStrCaption));
    setWindowIcon(ApplicationIcon());
    auto *central = new QWidget(this);
    setCentralWidget(central);
    const DialogUnits du(font());
    /* The group boxes start 22 units down the dialog, below the toolbar there. */
    const int top = du.Y(22) - du.Y(16);
    auto *status = new QGroupBox("  Reading Status ", central);
    status->setGeometry(du.X(7), top, du.X(217), du.Y(152));
    statusList_ = List(status, "list1001");
    statusList_->setGeometry(du.X(14 - 7), du.Y(12), du.X(202), du.Y(132));
    statusList_->setWordWrap(false);
    statusList_->setTextElideMode(Qt::ElideNone);
    statusList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto *output = new QGroupBox("  Output File  ", central);
    output->setGeometry(du.X(233), top, du.X(111), du.Y(152));
    outputList_ = List(output, "list1003");
    outputList_->setGeometry(du.X(240 - 233), du.Y(12), du.X(96), du.Y(132));
    outputList_->setViewMode(QListView::IconMode);
    outputList_->setIconSize(QSize(32, 32));
    outputList_->setMovement(QListView::Static);
    outputList_->setWordWrap(true);
    /* one cell as large as the list, so the single entry sits in its middle */
    outputList_->setGridSize(outputList_->size() - QSize(4, 4));
    connect(outputList_, &QListWidget::itemDoubleClicked, this, [this] { View(); });

    central->setMinimumSize(du.X(351), top + du.Y(152) + du.Y(7));
    central->setFocusProxy(statusList_);
}

} // namespace dw::app
