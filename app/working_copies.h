#pragma once
/* The working copies of read documents: each read writes into a folder of its own inside
 * the private working directory, so a document stays where it is until the person saved
 * or dismissed it and the next read begins, or the program closes. */
#include <QString>
#include <QStringList>

namespace dw::app {

class WorkingCopies {
public:
    explicit WorkingCopies(QString root) : root_(std::move(root)) {}
    const QString &root() const { return root_; }

    /* Prepares the working directory (0700, ours, no link) and deletes the folders of
     * copies saved or dismissed, then makes a fresh folder for the next read (0700).
     * Empty when either cannot be had. */
    QString NewReadFolder(QString *error);
    /* The copy in that folder was saved or dismissed: the next read deletes it. */
    void Release(const QString &folder);
    /* Deletes every file of the working directory and its empty folders. */
    void DeleteAll();

private:
    void DeleteReleased();
    QString root_;
    QStringList released_;
};

} // namespace dw::app
