#pragma once
/* A desktop for the window's tests: it answers the choosers, the password prompt and the
 * message boxes from lists, and keeps what was asked and what would have been opened. */
#include "app/desktop.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dw::test {

class FakeDesktop : public app::Desktop {
public:
    struct Chooser {
        QString title, directory, proposedName;
        QStringList filters;
    };
    QStringList openAnswers, saveAnswers; /* one per dialog; an empty answer cancels */
    std::vector<Chooser> openAsked, saveAsked;
    std::vector<std::optional<std::string>> passwords; /* absent: cancel */
    std::vector<app::PasswordRequest> passwordsAsked;
    std::vector<int> messages;
    QStringList messageTexts;
    std::map<int, MessageAnswer> answers; /* to the questions; No when not given */
    QStringList opened, shownInFolder;
    bool openers = true; /* a program opens files and folders */
    QStringList sourcesOffered;
    int sourceAnswer = -1;
    std::function<void()> duringPrompt; /* runs while a read waits for a password */

    QString ChooseOpenFile(QWidget *, const QString &title, const QString &directory,
                           const QStringList &filters) override {
        openAsked.push_back({title, directory, {}, filters});
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    /* An answer of several files names them one a line. */
    QStringList ChooseOpenFiles(QWidget *, const QString &title, const QString &directory,
                                const QStringList &filters) override {
        openAsked.push_back({title, directory, {}, filters});
        return openAnswers.isEmpty() ? QStringList() : openAnswers.takeFirst().split('\n', Qt::SkipEmptyParts);
    }
    QString ChooseSaveFile(QWidget *, const QString &title, const QString &directory, const QString &proposedName,
                           const QStringList &filters) override {
        saveAsked.push_back({title, directory, proposedName, filters});
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    void AskPassword(QWidget *, const app::PasswordRequest &request, app::PasswordAnswer done) override {
        if (duringPrompt) duringPrompt();
        passwordsAsked.push_back(request);
        const size_t k = passwordsAsked.size() - 1;
        if (k >= passwords.size() || !passwords[k]) return done(false, {});
        done(true, *passwords[k]);
    }
    MessageAnswer ShowMessage(QWidget *, int message, const QString &text) override {
        messages.push_back(message);
        messageTexts << text;
        if (!app::IsQuestion(message)) return MessageAnswer::kOk;
        const auto answer = answers.find(message);
        return answer == answers.end() ? MessageAnswer::kNo : answer->second;
    }
    int ChooseSource(QWidget *, const QStringList &sources, int) override {
        sourcesOffered = sources;
        return sourceAnswer;
    }
    bool OpenWithShell(const QString &path) override {
        opened << path;
        return openers;
    }
    bool ShowInFolder(const QString &path) override {
        shownInFolder << path;
        return openers;
    }
};

} // namespace dw::test
