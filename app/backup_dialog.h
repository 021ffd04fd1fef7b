#pragma once
/* File > New Paper Backup: a file, an optional password asked twice, the paper, a preview
 * of the sheets (parts and pages), then Save as PDF or Print. */
#include "app/backup_sheets.h"
#include "app/desktop.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace dw::app {

class BackupDialog : public QDialog {
    Q_OBJECT
public:
    BackupDialog(Desktop &desktop, QWidget *parent = nullptr);

    /* The file to back up, as if chosen; the sheets are made at once. */
    void SetFile(const QString &path);
    void SaveAsPdf();
    void Print();

    QLineEdit *file() const { return file_; }
    QCheckBox *encrypt() const { return encrypt_; }
    QLineEdit *password() const { return password_; }
    QLineEdit *repeat() const { return repeat_; }
    QComboBox *paper() const { return paper_; }
    QLineEdit *printer() const { return printer_; }
    QLabel *summary() const { return summary_; }
    QLabel *note() const { return note_; }
    QListWidget *preview() const { return preview_; }
    QPushButton *saveButton() const { return save_; }
    QPushButton *printButton() const { return print_; }
    const BackupSheets &sheets() const { return sheets_; }

private:
    QWidget *BuildForm();
    void ChooseFile();
    /* The password fields agree (or no password is asked): true with it in *password. */
    bool PasswordGiven(std::string *password) const;
    void Changed();
    /* Makes the sheets of what the dialog says, when it changed since they were made. */
    bool Remake();

    Desktop &desktop_;
    BackupSheets sheets_;
    bool stale_ = true;
    QTimer *later_;
    QLineEdit *file_, *password_, *repeat_, *printer_;
    QCheckBox *encrypt_;
    QComboBox *paper_;
    QLabel *summary_, *note_;
    QListWidget *preview_;
    QPushButton *save_, *print_;
};

} // namespace dw::app
