#include "app/password_dialog.h"

#include "app/dialog_units.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace dw::app {

PasswordDialog::PasswordDialog(QWidget *parent) : QDialog(parent), field_(new QLineEdit(this)) {
    setWindowTitle("Enter Password");
    setObjectName("dialog107");
    field_->setObjectName("edit1440");
    field_->setEchoMode(QLineEdit::Password);
    field_->setMaxLength(kMaxDialogPassword);
    auto *label = new QLabel("&Password:", this);
    label->setBuddy(field_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(field_, 0, 1);
    grid->addWidget(buttons, 1, 0, 1, 2);
    const DialogUnits units(font());
    resize(units.X(177), units.Y(71));
}

PasswordDialog::~PasswordDialog() { field_->clear(); }

void PasswordDialog::TakePassword(std::string *password) {
    *password = field_->text().toStdString();
    field_->clear();
}

} // namespace dw::app
