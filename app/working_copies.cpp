/*
 * Gives each read a folder of its own under root_ and removes it when it is no longer wanted.
 * Release only notes a folder; NewReadFolder deletes the noted ones once the working directory is
 * prepared, and DeleteAll goes through every "read-" folder, noted or not.
 */
#include "app/working_copies.h"

#include "readroad/working_directory.h"

#include <QByteArray>
#include <QDir>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace dw::app {
namespace {

/* Its files, then its folders (a read of several documents keeps each in one of its own). */
void DeleteFolder(const QString &folder) {
    // rmdir removes only empty folders, so the contents must go first; a folder that still holds
    // something stays.
    ClearDirectoryFiles(folder.toStdString());
    const QDir dir(folder);
    for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden))
        dir.rmdir(sub);
    QDir().rmdir(folder);
}

} // namespace

QString WorkingCopies::NewReadFolder(QString *error) {
    std::string why;
    if (!PrepareWorkingDirectory(root_.toStdString(), &why)) return *error = QString::fromStdString(why), QString();
    DeleteReleased();
    QByteArray pattern = QDir(root_).filePath("read-XXXXXX").toLocal8Bit();
    // mkdtemp writes the chosen name over the X's in this buffer, so afterwards pattern holds the
    // real path.
    if (!mkdtemp(pattern.data())) return *error = QString::fromLocal8Bit(std::strerror(errno)), QString();
    return QString::fromLocal8Bit(pattern);
}

void WorkingCopies::Release(const QString &folder) {
    if (!folder.isEmpty() && !released_.contains(folder)) released_ << folder;
}

void WorkingCopies::DeleteReleased() {
    for (const QString &folder : released_) DeleteFolder(folder);
    released_.clear();
}

void WorkingCopies::DeleteAll() {
    released_.clear();
    if (!QDir(root_).exists()) return;
    ClearDirectoryFiles(root_.toStdString());
    for (const QString &folder : QDir(root_).entryList({"read-*"}, QDir::Dirs | QDir::NoDotAndDotDot))
        DeleteFolder(QDir(root_).filePath(folder));
}

} // namespace dw::app
