#include "app/desktop.h"

#include "app/password_dialog.h"
#include "readroad/string_table.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

namespace dw::app {

QString QtDesktop::ChooseOpenFile(QWidget *owner, const QString &title, const QString &directory,
                                  const QStringList &filters) {
    QFileDialog dialog(owner, title, directory);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

QString QtDesktop::ChooseSaveFile(QWidget *owner, const QString &title, const QString &directory,
                                  const QString &proposedName, const QStringList &filters) {
    QFileDialog dialog(owner, title, directory);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.selectFile(proposedName); /* the dialog asks before it replaces a file */
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

bool QtDesktop::AskPassword(QWidget *owner, std::string *password) {
    PasswordDialog dialog(owner);
    return dialog.exec() == QDialog::Accepted && (dialog.TakePassword(password), true);
}

MessageAnswer QtDesktop::ShowMessage(QWidget *owner, int stringId, const QString &text) {
    const QString caption = QString::fromUtf8(StringText(kStrCaption));
    if (stringId == kStrExecutableQuestion) {
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, owner);
        box.setDefaultButton(QMessageBox::No);
        box.raise();
        box.activateWindow();
        return box.exec() == QMessageBox::Yes ? MessageAnswer::kYes : MessageAnswer::kNo;
    }
    QMessageBox::critical(owner, caption, text);
    return MessageAnswer::kOk;
}

int QtDesktop::ChooseSource(QWidget *owner, const QStringList &sources, int current) {
    bool ok = false;
    const QString chosen = QInputDialog::getItem(owner, "Select Source", "Sources:", sources,
                                                 current < 0 ? 0 : current, false, &ok);
    return ok ? int(sources.indexOf(chosen)) : -1;
}

void QtDesktop::OpenWithShell(const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

} // namespace dw::app
