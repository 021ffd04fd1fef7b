#pragma once
/* What the reader program asks of the desktop: the file choosers, the password prompt, the
 * message boxes, the scanner source chooser, opening a file with its program and showing
 * it in its folder. The window talks only to this, so the tests drive it without dialogs
 * and launch nothing. */
#include "readroad/front_end.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class QWidget;

namespace dw::app {

/* The boxes the program shows; the questions have Yes and No, No the default. */
enum Message {
    kMsgRunsQuestion = 1, /* opening the document may run it */
    kMsgReplaceQuestion,  /* the file to save to exists */
    kMsgQuitQuestion,     /* a read document was neither saved nor dismissed */
    kMsgNoProgram,        /* nothing opens the file */
    kMsgCannotSave,
    kMsgNoScanner,
    kMsgCannotPrint,
};

inline bool IsQuestion(int message) {
    return message == kMsgRunsQuestion || message == kMsgReplaceQuestion || message == kMsgQuitQuestion;
}

struct PasswordRequest {
    QString document; /* the name it is stored under */
    int attempt = 1;
    int attempts = 3;
    bool wrong = false; /* the password before was wrong */
};

/* Told once: whether a password was given, and the password. */
using PasswordAnswer = std::function<void(bool given, std::string password)>;

class Desktop {
public:
    virtual ~Desktop() = default;
    /* The chosen file, or an empty string when the person cancelled. */
    virtual QString ChooseOpenFile(QWidget *owner, const QString &title, const QString &directory,
                                   const QStringList &filters) = 0;
    /* The files chosen together, or none when the person cancelled. */
    virtual QStringList ChooseOpenFiles(QWidget *owner, const QString &title, const QString &directory,
                                        const QStringList &filters) = 0;
    /* The chosen name to save to; the window asks itself before replacing a file. */
    virtual QString ChooseSaveFile(QWidget *owner, const QString &title, const QString &directory,
                                   const QString &proposedName, const QStringList &filters) = 0;
    /* Asks for the password (at most 63 characters) and returns at once; `done` is told
     * when the person confirmed or cancelled. No event loop runs inside the call, so it
     * may be made from any handler. */
    virtual void AskPassword(QWidget *owner, const PasswordRequest &request, PasswordAnswer done) = 0;
    /* Shows the text in the box of that Message. */
    virtual MessageAnswer ShowMessage(QWidget *owner, int message, const QString &text) = 0;
    /* The index of the chosen scanner, or -1 when cancelled. */
    virtual int ChooseSource(QWidget *owner, const QStringList &sources, int current) = 0;
    /* Opens the file with the program the desktop associates with its type; false when
     * none could be started. */
    virtual bool OpenWithShell(const QString &path) = 0;
    /* Shows the folder of the file in the file manager; false when none could be started. */
    virtual bool ShowInFolder(const QString &path) = 0;
};

/* The real dialogs and the desktop's file opener. */
class QtDesktop : public Desktop {
public:
    QString ChooseOpenFile(QWidget *owner, const QString &title, const QString &directory,
                           const QStringList &filters) override;
    QStringList ChooseOpenFiles(QWidget *owner, const QString &title, const QString &directory,
                                const QStringList &filters) override;
    QString ChooseSaveFile(QWidget *owner, const QString &title, const QString &directory,
                           const QString &proposedName, const QStringList &filters) override;
    void AskPassword(QWidget *owner, const PasswordRequest &request, PasswordAnswer done) override;
    MessageAnswer ShowMessage(QWidget *owner, int message, const QString &text) override;
    int ChooseSource(QWidget *owner, const QStringList &sources, int current) override;
    bool OpenWithShell(const QString &path) override;
    bool ShowInFolder(const QString &path) override;
};

} // namespace dw::app
