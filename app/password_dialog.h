#pragma once
/* The password of an encrypted document: which document, which attempt of three, whether
 * the one before was wrong, one masked line of at most 63 characters, OK and Cancel. */
#include "app/desktop.h"

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;

namespace dw::app {

inline constexpr int kMaxDialogPassword = 63;

class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasswordDialog(const PasswordRequest &request, QWidget *parent = nullptr);
    ~PasswordDialog() override;
    /* Moves the entry into *password and clears the field. */
    void TakePassword(std::string *password);
    QLineEdit *field() const { return field_; }
    QLabel *question() const { return question_; }
    QLabel *wrongNote() const { return wrong_; }

private:
    QLineEdit *field_;
    QLabel *question_, *wrong_;
};

} // namespace dw::app
