/* Save As: a copy of the document read where the person chooses, by default under its
 * stored name in their Documents folder, never replacing a file without asking. */
#include "app/file_filters.h"
#include "app/main_window.h"
#include "app/saved_copy.h"
#include "app/settings.h"
#include "app/texts.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QStandardPaths>

namespace dw::app {
namespace {

/* The folder saved to last, else the Documents folder of the XDG user directories. */
QString SaveDirectory() {
    QString directory;
    if (ReadSetting(kLastSaveDirectory, &directory) && QDir(directory).exists()) return directory;
    directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(directory);
    return directory;
}

} // namespace

void MainWindow::SaveAs() {
    Kept *kept = Shown();
    if (busy() || !kept) return;
    QString directory = SaveDirectory();
    const QString name = QFileInfo(kept->path).fileName();
    for (;;) {
        const QString target = desktop_.ChooseSaveFile(this, text::kSaveTitle, directory, name, SaveFilters());
        if (target.isEmpty()) return;
        QString reason;
        SaveOutcome saved = SaveCopy(kept->path, target, kept->encrypted, false, &reason);
        if (saved == SaveOutcome::kExists) {
            if (desktop_.ShowMessage(this, kMsgReplaceQuestion, text::ReplaceQuestion(target)) !=
                MessageAnswer::kYes) {
                directory = QFileInfo(target).absolutePath(); /* another name, then */
                continue;
            }
            saved = SaveCopy(kept->path, target, kept->encrypted, true, &reason);
        }
        if (saved != SaveOutcome::kSaved) {
            desktop_.ShowMessage(this, kMsgCannotSave, text::CannotSave(target, reason));
            return;
        }
        kept->saved = QFileInfo(target).absoluteFilePath();
        unkept_.removeAll(kept->path);
        WriteSetting(kLastSaveDirectory, QFileInfo(target).absolutePath() + "/");
        stepList_->addItem(text::Saved(kept->saved));
        ShowDocument();
        return;
    }
}

} // namespace dw::app
