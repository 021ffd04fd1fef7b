#pragma once
/* A desktop for the window's tests: it answers the choosers, the password prompt and the
 * message boxes from lists, and keeps what was asked and what would have been opened. */
#include "app/desktop.h"

#include <QString>
#include <QStringList>

#include <functional>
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
    int passwordsAsked = 0;
    std::vector<int> messages;
    QStringList messageTexts;
    MessageAnswer executableAnswer = MessageAnswer::kNo;
    QStringList opened;
    QStringList sourcesOffered;
    int sourceAnswer = -1;
    std::function<void()> duringPrompt; /* runs while a read waits for a password */

    QString ChooseOpenFile(QWidget *, const QString &title, const QString &directory,
                           const QStringList &filters) override {
        openAsked.push_back({title, directory, {}, filters});
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    QString ChooseSaveFile(QWidget *, const QString &title, const QString &directory, const QString &proposedName,
                           const QStringList &filters) override {
        saveAsked.push_back({title, directory, proposedName, filters});
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    bool AskPassword(QWidget *, std::string *password) override {
        if (duringPrompt) duringPrompt();
        if (size_t(passwordsAsked) >= passwords.size()) return false;
        const auto &answer = passwords[size_t(passwordsAsked++)];
        if (!answer) return false;
        *password = *answer;
        return true;
    }
    MessageAnswer ShowMessage(QWidget *, int stringId, const QString &text) override {
        messages.push_back(stringId);
        messageTexts << text;
        return stringId == kStrExecutableQuestionId ? executableAnswer : MessageAnswer::kOk;
    }
    int ChooseSource(QWidget *, const QStringList &sources, int) override {
        sourcesOffered = sources;
        return sourceAnswer;
    }
    void OpenWithShell(const QString &path) override { opened << path; }

    static constexpr int kStrExecutableQuestionId = 3514;
};

} // namespace dw::test
