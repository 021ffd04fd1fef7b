#include "app/about_box.h"

#include "app/dialog_units.h"
#include "app/pictograms.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

namespace dw::app {

AboutBox::AboutBox(QWidget *parent) : QDialog(parent) {
    setWindowTitle("About Lumaglyph Reader");
    setObjectName("dialog108");
    auto *icon = new QLabel(this);
    icon->setPixmap(ApplicationIcon().pixmap(32, 32));
    auto *name = new QLabel("Lumaglyph Reader", this);
    name->setObjectName("label1442");
    auto *grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, 2, 1);
    grid->addWidget(name, 0, 1);
    grid->addWidget(new QLabel("Vertion 2.6", this), 1, 1);
    const DialogUnits units(font());
    resize(units.X(222), units.Y(106));
}

void AboutBox::keyPressEvent(QKeyEvent *event) {
    /* without buttons there is no default button to take Enter */
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        accept();
    else
        QDialog::keyPressEvent(event);
}

} // namespace dw::app
