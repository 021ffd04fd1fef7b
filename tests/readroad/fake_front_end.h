#pragma once
/* A front end for tests of the read road: it keeps the status lines and the message boxes
 * shown, and answers the password prompts from a list (an absent answer cancels). */
#include "readroad/front_end.h"

#include <optional>
#include <string>
#include <vector>

namespace dw::test {

class FakeFrontEnd : public StatusSink, public PasswordPrompt, public MessageBoxes {
public:
    std::vector<std::string> lines;
    std::vector<int> messages;
    std::vector<std::optional<std::string>> answers; /* one per prompt, in order */
    int prompts = 0;

    void StatusLine(const std::string &line) override { lines.push_back(line); }
    bool AskPassword(int, std::string *password) override {
        if (size_t(prompts) >= answers.size()) return false;
        const std::optional<std::string> &answer = answers[size_t(prompts++)];
        if (!answer) return false;
        *password = *answer;
        return true;
    }
    MessageAnswer ShowMessage(int stringId, const std::string &) override {
        messages.push_back(stringId);
        return MessageAnswer::kOk;
    }
    FrontEnd Ends() { return FrontEnd{*this, *this, *this}; }
};

} // namespace dw::test
