/*
 * Builds the form that asks for one password and hands the entry over through TakePassword. Taking
 * it empties the field, and the destructor empties it when nobody took it.
 */
#include "app/password_dialog.h"

#include "app/texts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace dw::app {

PasswordDialog::PasswordDialog(const PasswordRequest &request, QWidget *parent)
    : QDialog(parent), field_(new QLineEdit(this)),
      question_(new QLabel(text::PasswordQuestion(request.document, request.attempt, request.attempts), this)),
      wrong_(new QLabel(text::kPasswordWrong, this)) {
    setWindowTitle("Enter Password");
    question_->setWordWrap(true);
    wrong_->setVisible(request.wrong);
    wrong_->setStyleSheet("font-weight: bold");
    field_->setEchoMode(QLineEdit::Password);
    // The field cuts a longer entry. The limit counts characters, so the UTF-8 string from
    // TakePassword can have more bytes than that.
    field_->setMaxLength(kMaxDialogPassword);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *form = new QFormLayout;
    form->addRow("&Password:", field_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(wrong_);
    layout->addWidget(question_);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // A wrapped label asks for little width of its own, so the width follows the font: 50
    // characters of 8 pixels give 400.
    setMinimumWidth(fontMetrics().averageCharWidth() * 50);
}

PasswordDialog::~PasswordDialog() { field_->clear(); }

void PasswordDialog::TakePassword(std::string *password) {
    *password = field_->text().toStdString();
    field_->clear();
}

} // namespace dw::app
