/*
 * Puts the window's questions through Qt's dialogs and hands files to the desktop by URL. The
 * calls that choose or show something wait for the user and return the answer, where cancelling
 * gives an empty path, an empty list or -1. AskPassword alone returns at once and answers later
 * through its callback.
 */
#include "app/desktop.h"

#include "app/password_dialog.h"
#include "app/texts.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

namespace dw::app {

QString QtDesktop::ChooseOpenFile(QWidget *owner, const QString &title, const QString &directory,
                                  const QStringList &filters) {
    QFileDialog dialog(owner, title, directory);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    // The list is tested as well, because first() must not be called on an empty one.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

QStringList QtDesktop::ChooseOpenFiles(QWidget *owner, const QString &title, const QString &directory,
                                      const QStringList &filters) {
    QFileDialog dialog(owner, title, directory);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

QString QtDesktop::ChooseSaveFile(QWidget *owner, const QString &title, const QString &directory,
                                  const QString &proposedName, const QStringList &filters) {
    QFileDialog dialog(owner, title, directory);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); /* the window asks, for every way of saving */
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

void QtDesktop::AskPassword(QWidget *owner, const PasswordRequest &request, PasswordAnswer done) {
    auto *dialog = new PasswordDialog(request, owner);
    // No one keeps the pointer, so the dialog deletes itself once closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // finished comes for OK and for Cancel alike, so the read waiting in ReadJob::AskPassword gets
    // its answer either way; after Cancel the password stays empty.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done](int result) {
        std::string password;
        if (result == QDialog::Accepted) dialog->TakePassword(&password);
        done(result == QDialog::Accepted, std::move(password));
    });
    dialog->open(); /* window-modal, without a loop of its own */
}

MessageAnswer QtDesktop::ShowMessage(QWidget *owner, int message, const QString &text) {
    if (IsQuestion(message)) {
        QMessageBox box(QMessageBox::Question, text::kProgramName, text, QMessageBox::Yes | QMessageBox::No, owner);
        // Enter on an untouched question thus means No, and closing the box counts as No as well,
        // since only Yes is tested for.
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? MessageAnswer::kYes : MessageAnswer::kNo;
    }
    QMessageBox::warning(owner, text::kProgramName, text);
    return MessageAnswer::kOk;
}

int QtDesktop::ChooseSource(QWidget *owner, const QStringList &sources, int current) {
    bool ok = false;
    // The false makes the list one to pick from, not to type in, so the text returned is one of
    // the sources. A current of -1 starts at the first.
    const QString chosen = QInputDialog::getItem(owner, "Select Scanner", "Scanners:", sources,
                                                 current < 0 ? 0 : current, false, &ok);
    // getItem gives the text, so its position is looked up again for the caller.
    return ok ? int(sources.indexOf(chosen)) : -1;
}

// fromLocalFile escapes the path, so a # or ? in a file name is not taken for a part of the URL.
bool QtDesktop::OpenWithShell(const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

bool QtDesktop::ShowInFolder(const QString &path) {
    // Opens the folder itself, without selecting the file: /data/out/a.txt opens /data/out.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace dw::app
