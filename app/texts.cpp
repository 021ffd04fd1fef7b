/*
 * Fills names, counts, paths and reasons into the window's English sentences. The functions keep
 * no state and do not call one another, so each can be reworded alone as long as its numbered
 * markers still match its arguments.
 */
#include "app/texts.h"

#include <QLocale>

namespace dw::app::text {

QString Loading(const QString &file) { return QString("Reading %1").arg(file); }

QString ReadingPages(const QString &file) { return QString("Reading every page of %1").arg(file); }

QString Files(qsizetype count) { return QString("%1 files").arg(count); }

QString FoundDocuments(size_t count) { return QString("Found %1 documents").arg(count); }

QString Corrected(qint64 bytes) {
    // Zero has a sentence of its own, 1 gives "1 damaged byte", and larger counts take the plural
    // with the default locale's digit grouping.
    if (bytes == 0) return "Read the symbol: no damaged bytes";
    return QString("Corrected %1 damaged %2").arg(QLocale().toString(bytes), bytes == 1 ? "byte" : "bytes");
}

QString Ready(const QString &name) { return QString("Got back %1").arg(name); }

QString Saved(const QString &path) { return QString("Saved as %1").arg(path); }

QString PasswordQuestion(const QString &document, int attempt, int attempts) {
    return QString("%1 is encrypted. Enter its password (attempt %2 of %3).")
        .arg(document)
        .arg(attempt)
        .arg(attempts);
}

QString ReplaceQuestion(const QString &path) { return QString("%1 already exists. Replace it?").arg(path); }

QString QuitQuestion(const QStringList &names) {
    if (names.size() == 1) return QString("%1 has not been saved. Quit and delete its working copy?").arg(names[0]);
    // For a, b and c, mid(0, 2) joins to "a, b" and the last name follows as " and c"; two names
    // give "a and b". The list must hold at least one name, because last() needs an entry.
    const QString all = names.mid(0, names.size() - 1).join(", ") + " and " + names.last();
    return QString("%1 have not been saved. Quit and delete their working copies?").arg(all);
}

QString NoProgram(const QString &path) {
    return QString("No program is set to open %1. Save it with Save As... or look at it with Show in Folder.")
        .arg(path);
}

QString WorkingFolderRefused(const QString &path, const QString &reason) {
    return QString("Nothing was read: the working folder %1 cannot be used (%2).").arg(path, reason);
}

QString RunsQuestion(const QString &name) {
    return QString("%1 is a program or a script: opening it may run it. Open it all the same?").arg(name);
}

QString CannotSave(const QString &path, const QString &reason) {
    return QString("Could not save %1: %2.").arg(path, reason);
}

QString Version(const QString &version) { return QString("Version %1").arg(version); }

QString NothingSent(const QString &printer) { return QString("Nothing was sent to %1.").arg(printer); }

// Each arg() fills the lowest marker left, so the number goes in first and the printer's name,
// which could itself hold a marker, last.
QString JobSent(int job, const QString &printer) { return QString("Job %1 sent to %2.").arg(job).arg(printer); }

QString BackupSaved(const QString &path) { return QString("Saved as %1. Print it at actual size.").arg(path); }

// Only the first character is raised; the rest stays untouched, so names further on keep their
// case.
QString Sentence(const QString &text) { return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1); }

} // namespace dw::app::text
