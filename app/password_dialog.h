#pragma once
/* "Enter Password": one masked line of at most 63 characters, OK and Cancel. */
#include <QDialog>

#include <string>

class QLineEdit;

namespace dw::app {

inline constexpr int kMaxDialogPassword = 63;

class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasswordDialog(QWidget *parent = nullptr);
    ~PasswordDialog() override;
    /* Moves the entry into *password and clears the field. */
    void TakePassword(std::string *password);
    QLineEdit *field() const { return field_; }

private:
    QLineEdit *field_;
};

} // namespace dw::app
