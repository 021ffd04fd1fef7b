/*
 * Builds the whole dialog in its constructor: the widgets get this box as parent, so Qt deletes
 * them with it, and OK closes it through QDialog::accept.
 */
#include "app/about_box.h"

#include "app/pictograms.h"
#include "app/texts.h"
#include "dotweave/document.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

namespace dw::app {

AboutBox::AboutBox(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QString("About ") + text::kProgramName);
    auto *icon = new QLabel(this);
    icon->setPixmap(ApplicationIcon().pixmap(64, 64));
    auto *name = new QLabel(QString("<b>%1</b>").arg(text::kProgramName), this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *grid = new QGridLayout(this);
    // The icon spans the four text rows, and the button row below spans both columns.
    grid->addWidget(icon, 0, 0, 4, 1, Qt::AlignTop);
    grid->addWidget(name, 0, 1);
    grid->addWidget(new QLabel(text::Version(dw_version()), this), 1, 1);
    grid->addWidget(new QLabel(text::kTagline, this), 2, 1);
    grid->addWidget(new QLabel(text::kLicence, this), 3, 1);
    grid->addWidget(buttons, 4, 0, 1, 2);
    // Ties the dialog to the layout's size hint, so it cannot be resized by hand.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace dw::app
