#include "app/saved_copy.h"

#include "document/file_name.h"
#include "document/safe_write.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <sys/stat.h>

namespace dw::app {
namespace {

/* The mode a new file gets from this process: 0666 less the umask. */
mode_t PublicMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

SaveOutcome SaveCopy(const QString &source, const QString &target, bool privateCopy, bool replace, QString *reason) {
    const QFileInfo where(target);
    const std::string name = where.fileName().toStdString();
    if (!IsPlainFileName(name)) return *reason = "the name cannot be used for a file", SaveOutcome::kFailed;
    struct stat existing;
    if (!replace && lstat(target.toLocal8Bit().constData(), &existing) == 0) return SaveOutcome::kExists;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return *reason = in.errorString(), SaveOutcome::kFailed;
    const QByteArray bytes = in.readAll();
    int error = 0;
    const std::string directory = where.absolutePath().toStdString();
    const int32_t written =
        WriteDocumentFile(directory, name,
                          {reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())}, true, &error);
    if (written != 1)
        return *reason = error ? std::strerror(error) : "the file cannot be created", SaveOutcome::kFailed;
    /* written 0600; a document that was not encrypted gets the mode of any new file */
    if (!privateCopy) chmod(target.toLocal8Bit().constData(), PublicMode());
    return SaveOutcome::kSaved;
}

} // namespace dw::app
