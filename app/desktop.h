#pragma once
/* What the reader program asks of the desktop: the file choosers, the password prompt, the
 * message boxes, the scanner source chooser and opening a file with its program. The
 * window talks only to this, so the tests drive it without dialogs and launch nothing. */
#include "readroad/front_end.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace dw::app {

class Desktop {
public:
    virtual ~Desktop() = default;
    /* The chosen file, or an empty string when the person cancelled. */
    virtual QString ChooseOpenFile(QWidget *owner, const QString &title, const QString &directory,
                                   const QStringList &filters) = 0;
    virtual QString ChooseSaveFile(QWidget *owner, const QString &title, const QString &directory,
                                   const QString &proposedName, const QStringList &filters) = 0;
    /* True with the password (at most 63 characters) when confirmed. */
    virtual bool AskPassword(QWidget *owner, std::string *password) = 0;
    /* Shows the text of that string id in its box (the executable question with Yes and
     * No, the others with an error icon). */
    virtual MessageAnswer ShowMessage(QWidget *owner, int stringId, const QString &text) = 0;
    /* The index of the chosen scanner, or -1 when cancelled. */
    virtual int ChooseSource(QWidget *owner, const QStringList &sources, int current) = 0;
    /* Opens the file with the program the desktop associates with its type. */
    virtual void OpenWithShell(const QString &path) = 0;
};

/* The real dialogs and the desktop's file opener. */
class QtDesktop : public Desktop {
public:
    QString ChooseOpenFile(QWidget *owner, const QString &title, const QString &directory,
                           const QStringList &filters) override;
    QString ChooseSaveFile(QWidget *owner, const QString &title, const QString &directory,
                           const QString &proposedName, const QStringList &filters) override;
    bool AskPassword(QWidget *owner, std::string *password) override;
    MessageAnswer ShowMessage(QWidget *owner, int stringId, const QString &text) override;
    int ChooseSource(QWidget *owner, const QStringList &sources, int current) override;
    void OpenWithShell(const QString &path) override;
};

} // namespace dw::app
