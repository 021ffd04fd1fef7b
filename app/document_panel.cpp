/*
 * Shows one document's icon, name, size, type and place above a row of buttons that stand in for
 * the menu's actions. The constructor builds everything once, and Show fills in the texts for each
 * new document. Clicks go to the QAction objects passed in, so the panel holds no logic for
 * opening or saving; a double click on the icon is passed on as a signal.
 */
#include "app/document_panel.h"

#include "app/file_filters.h"
#include "app/texts.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace dw::app {
namespace {

QPushButton *ButtonFor(QAction *action, const QString &text, QWidget *parent) {
    auto *button = new QPushButton(action->icon(), text, parent);
    button->setObjectName(action->objectName() + "Button");
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    // The button is the context object, so Qt drops this connection when the button is destroyed
    // and the lambda never meets a dead pointer.
    QObject::connect(action, &QAction::changed, button,
                     [button, action] { button->setEnabled(action->isEnabled()); });
    // The changed signal tells only of later changes, so the state at this moment has to be copied
    // by hand.
    button->setEnabled(action->isEnabled());
    return button;
}

} // namespace

DocumentPanel::DocumentPanel(QAction *open, QAction *saveAs, QAction *showInFolder, QAction *dismiss, QWidget *parent)
    : QFrame(parent), icon_(new QLabel(this)), name_(new QLabel(this)), facts_(new QLabel(this)),
      where_(new QLabel(this)), path_(new QLineEdit(this)) {
    setFrameShape(QFrame::StyledPanel);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); /* the steps above give way, not this */
    QFont big = name_->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    name_->setFont(big);
    name_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    where_->setWordWrap(true);
    /* a path has no spaces to wrap at: it scrolls in a field of its own, to be copied */
    path_->setReadOnly(true);
    path_->setFrame(false);
    path_->setStyleSheet("QLineEdit { background: transparent; }");
    // QLabel has no double click signal; eventFilter watches the icon's events and emits
    // iconDoubleClicked instead.
    icon_->installEventFilter(this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ButtonFor(open, text::kOpenDocumentButton, this));
    buttons->addWidget(ButtonFor(saveAs, text::kSaveAsButton, this));
    buttons->addWidget(ButtonFor(showInFolder, text::kShowInFolderButton, this));
    buttons->addStretch();
    buttons->addWidget(ButtonFor(dismiss, text::kDismissButton, this));
    auto *grid = new QGridLayout(this);
    grid->addWidget(icon_, 0, 0, 4, 1, Qt::AlignTop);
    grid->addWidget(name_, 0, 1);
    grid->addWidget(facts_, 1, 1);
    grid->addWidget(where_, 2, 1);
    grid->addWidget(path_, 3, 1);
    grid->addLayout(buttons, 4, 0, 1, 2);
    // Extra width goes to the texts, and the icon's column keeps its own.
    grid->setColumnStretch(1, 1);
}

QString DocumentPanel::SizeText(qint64 bytes) {
    // The traditional format counts in 1024s but writes KB, with one decimal: 1536 bytes are 1536
    // / 1024 = 1.5 KB.
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

void DocumentPanel::Show(const QFileInfo &file, const QString &where, const QString &path) {
    icon_->setPixmap(DocumentIcon(file).pixmap(64, 64));
    name_->setText(file.fileName());
    facts_->setText(SizeText(file.size()) + QString::fromUtf8(" \u00b7 ") + text::Sentence(DocumentType(file)));
    where_->setText(where);
    path_->setText(path);
    // Setting the text leaves the cursor at its end, which would scroll a long path to its tail;
    // moving it to 0 shows the beginning.
    path_->setCursorPosition(0);
    show();
}

bool DocumentPanel::eventFilter(QObject *watched, QEvent *event) {
    if (watched == icon_ && event->type() == QEvent::MouseButtonDblClick) emit iconDoubleClicked();
    // The event is passed on rather than swallowed, so the label still handles the double click in
    // its usual way.
    return QFrame::eventFilter(watched, event);
}

} // namespace dw::app
