/* The main window's menus and controls, laid out to grow with the window. */
#include "app/document_panel.h"
#include "app/main_window.h"
#include "app/pictograms.h"
#include "app/texts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace dw::app {

// Makes one QAction for each command and hangs them in the menus. BuildDropZone and BuildReadView
// fetch these actions through action() and use them at once, so this has to run before
// BuildControls.
void MainWindow::BuildCommands() {
    const auto make = [this](Command command, const char *label, std::optional<ToolImage> image,
                             const QKeySequence &keys, const std::function<void()> &run) {
        auto *action = new QAction(label, this);
        // The name is made from the enum's number, so a command of value 7 is called "command7";
        // renumbering Command changes the names.
        action->setObjectName("command" + QString::number(int(command)));
        if (image) action->setIcon(CommandIcon(*image));
        // An empty sequence, as the scanner commands pass, means no shortcut.
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, run);
        return action;
    };
    QAction *read = make(kCmdOpenAndRead, text::kOpen, ToolImage::kRead, QKeySequence::Open,
                         [this] { OpenAndRead(); });
    QAction *scan = make(kCmdScan, text::kScan, ToolImage::kScan, {}, [this] { ReadFromScanner(); });
    QAction *source = make(kCmdSelectSource, text::kSelectScanner, std::nullopt, {}, [this] { SelectSource(); });
    QAction *backup = make(kCmdNewBackup, text::kNewBackup, ToolImage::kBackup, QKeySequence::New,
                           [this] { NewBackup(); });
    // Quitting goes through close(), so the window's close event is still delivered and can
    // refuse.
    QAction *quit = make(kCmdClose, text::kQuit, std::nullopt, Qt::CTRL | Qt::Key_Q, [this] { close(); });
    QAction *view = make(kCmdView, text::kOpenDocument, ToolImage::kView, Qt::CTRL | Qt::Key_Return,
                         [this] { View(); });
    QAction *save = make(kCmdSaveAs, text::kSaveAs, ToolImage::kSaveAs, QKeySequence::Save, [this] { SaveAs(); });
    QAction *folder = make(kCmdShowInFolder, text::kShowInFolder, ToolImage::kFolder, {}, [this] { ShowInFolder(); });
    // The platform's usual Close key dismisses the document here; it does not close the window.
    QAction *dismiss = make(kCmdDismiss, text::kDismiss, std::nullopt, QKeySequence::Close, [this] { Dismiss(); });
    QAction *report = make(kCmdReport, text::kShowReport, ToolImage::kReport, {}, [this] { Report(); });
    QAction *about = make(kCmdAbout, text::kAbout, std::nullopt, {}, [this] { About(); });
    // On macOS the roles move these two entries into the application menu; elsewhere they stay
    // where they are added below.
    quit->setMenuRole(QAction::QuitRole);
    about->setMenuRole(QAction::AboutRole);

    fileMenu_ = menuBar()->addMenu(text::kFileMenu);
    fileMenu_->addActions({read, scan, source});
    fileMenu_->addSeparator();
    fileMenu_->addAction(backup);
    fileMenu_->addSeparator();
    fileMenu_->addAction(quit);
    documentMenu_ = menuBar()->addMenu(text::kDocumentMenu);
    documentMenu_->addActions({view, save, folder, dismiss});
    documentMenu_->addSeparator();
    documentMenu_->addAction(report);
    helpMenu_ = menuBar()->addMenu(text::kHelpMenu);
    helpMenu_->addAction(about);
    /* the scanners are counted when the menu opens, not at start */
    connect(fileMenu_, &QMenu::aboutToShow, this, [this] {
        // The count comes first so that the command states are worked out from the scanners
        // present now.
        CountSources();
        UpdateCommandStates();
    });
}

QWidget *MainWindow::BuildDropZone() {
    auto *zone = new QFrame(this);
    zone->setObjectName("dropZone");
    zone->setFrameShape(QFrame::StyledPanel);
    // The #dropZone selector keeps the dashed border on the frame itself; without it the labels
    // and buttons inside would inherit it.
    zone->setStyleSheet("#dropZone { border: 2px dashed palette(mid); border-radius: 8px; }");
    auto *picture = new QLabel(zone);
    picture->setPixmap(ApplicationIcon().pixmap(64, 64));
    dropHint_ = new QLabel(text::kDropHint, zone);
    dropHint_->setWordWrap(true);
    dropHint_->setAlignment(Qt::AlignCenter);
    auto *open = new QPushButton(action(kCmdOpenAndRead)->icon(), text::kOpenButton, zone);
    auto *scan = new QPushButton(action(kCmdScan)->icon(), text::kScanButton, zone);
    // The buttons trigger the menu's actions instead of calling the window's methods, so both ways
    // run the same code, and a click does nothing while the action is disabled.
    connect(open, &QPushButton::clicked, action(kCmdOpenAndRead), &QAction::trigger);
    connect(scan, &QPushButton::clicked, action(kCmdScan), &QAction::trigger);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(open);
    buttons->addWidget(scan);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(zone);
    layout->addStretch();
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addWidget(dropHint_);
    layout->addLayout(buttons);
    layout->addStretch();
    return zone;
}

// Builds the page for a read under way and its results. ShowStack, SelectDocument and
// DismissFromList work on the widgets made here.
QWidget *MainWindow::BuildReadView() {
    auto *view = new QWidget(this);
    stepList_ = new QListWidget(view);
    stepList_->setObjectName("steps");
    stepList_->setFrameShape(QFrame::NoFrame);
    // The steps are there to be read: without selection or focus, they do not take the keyboard
    // from the document list.
    stepList_->setSelectionMode(QAbstractItemView::NoSelection);
    stepList_->setFocusPolicy(Qt::NoFocus);
    stepList_->setStyleSheet("#steps { background: transparent; }");
    // Keeps room for kStepLines lines of text; ShowStack lowers this to one line once documents
    // need the space.
    stepList_->setMinimumHeight(kStepLines * fontMetrics().height());
    progress_ = new QProgressBar(view);
    cancel_ = new QPushButton(text::kCancel, view);
    connect(cancel_, &QPushButton::clicked, this, [this] { CancelRead(); });
    outcome_ = new QLabel(view);
    outcome_->setObjectName("outcome");
    outcome_->setWordWrap(true);
    outcome_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    /* a message bar: the outcome stands apart from the steps above it */
    outcome_->setStyleSheet("#outcome { font-weight: bold; color: #5f1a14; background: #fdecea; "
                            "border: 1px solid #e6a19a; border-radius: 4px; padding: 6px; }");
    documentList_ = new QListWidget(view);
    documentList_->setObjectName("documents");
    documentList_->setWordWrap(true);
    documentList_->setIconSize(QSize(24, 24));
    documentList_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // With AdjustToContents, the Maximum policy stops the list growing beyond its rows, so spare
    // height goes to the steps, which have the stretch.
    documentList_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The signal also comes when code sets the row, which is how ShowStack and DismissFromList get
    // the panel filled. A row of -1, sent when nothing is current, is turned away in
    // SelectDocument.
    connect(documentList_, &QListWidget::currentRowChanged, this, [this](int row) { SelectDocument(row); });
    // The panel is given the same four actions as the Document menu.
    panel_ = new DocumentPanel(action(kCmdView), action(kCmdSaveAs), action(kCmdShowInFolder), action(kCmdDismiss),
                               view);
    connect(panel_, &DocumentPanel::iconDoubleClicked, this, [this] { View(); });
    auto *running = new QHBoxLayout;
    running->addWidget(progress_, 1);
    running->addWidget(cancel_);
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    /* what came of the read first, then the steps that led there */
    layout->addLayout(running);
    layout->addWidget(outcome_);
    layout->addWidget(documentList_);
    layout->addWidget(panel_);
    layout->addWidget(stepList_, 1);
    // An explicit hide() holds even when the page itself is shown, so each of these stays out of
    // sight until something shows it. The step list alone is visible from the start.
    for (QWidget *w : std::initializer_list<QWidget *>{progress_, cancel_, outcome_, documentList_, panel_}) w->hide();
    return view;
}

// Makes the Details button and the status list it unfolds; BuildControls places both in the
// layout.
void MainWindow::BuildDetails(QWidget *central) {
    details_ = new QToolButton(central);
    details_->setText(text::kDetails);
    details_->setCheckable(true);
    details_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    details_->setArrowType(Qt::RightArrow);
    details_->setAutoRaise(true);
    statusList_ = new QListWidget(central);
    statusList_->setObjectName("details");
    statusList_->setUniformItemSizes(true); /* thousands of lines stay cheap to lay out */
    statusList_->hide();
    // The arrow and the list follow the toggled signal, not the click, so they also stay in step
    // when code changes the button's state.
    connect(details_, &QToolButton::toggled, this, [this](bool open) {
        details_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        statusList_->setVisible(open);
    });
}

void MainWindow::BuildControls() {
    setWindowTitle(text::kProgramName);
    setWindowIcon(ApplicationIcon());
    auto *central = new QWidget(this);
    setCentralWidget(central);
    stack_ = new QStackedWidget(central);
    // The order of adding sets the page index: 0 is the drop zone, 1 the read view.
    stack_->addWidget(BuildDropZone());
    stack_->addWidget(BuildReadView());
    BuildDetails(central);
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(stack_, 2);
    layout->addWidget(details_, 0, Qt::AlignLeft);
    // When the details are open, spare height is shared two to one between the pages and the
    // status list; hidden, the list takes none.
    layout->addWidget(statusList_, 1);
    // Sizes are counted in characters and lines, so they grow with the font. At 8 pixels a
    // character and 16 a line, the minimum is 480 x 352 and the wanted size 880 x 608.
    const int em = fontMetrics().averageCharWidth();
    setMinimumSize(60 * em, 22 * fontMetrics().height());
    const QSize wanted(110 * em, 38 * fontMetrics().height());
    // The first size takes at most nine tenths of the free screen: with 1024 x 600 available, 880
    // x 608 becomes 880 x 540. Without a screen the wanted size stands.
    resize(screen() ? wanted.boundedTo(screen()->availableSize() * 9 / 10) : wanted);
}

} // namespace dw::app
