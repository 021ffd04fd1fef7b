#pragma once
/* The password of an encrypted document as decode and assemble ask for it: from a file, a
 * descriptor or the terminal. A file or descriptor would give the same password again, so
 * a second attempt gives up, and the failure says "wrong". */
#include "readroad/front_end.h"
#include "tools/password_input.h"

#include <string>

namespace dw::cli {

class DecodePasswords : public PasswordPrompt, public MessageBoxes {
public:
    explicit DecodePasswords(const PasswordSource &source) : source_(source) {}
    ~DecodePasswords() override;
    DecodePasswords(const DecodePasswords &) = delete;
    DecodePasswords &operator=(const DecodePasswords &) = delete;
    bool gaveUpAfterWrong = false;
    PasswordFailure failure = PasswordFailure::kNone; /* why the last ask gave no password */
    std::string failureText;
    /* The stored name of the document asked for, when the pages hold several: the prompt
     * names it. Empty: the prompt is "Password: ". */
    std::string document;

    bool AskPassword(int attempt, std::string *password) override;
    MessageAnswer ShowMessage(int stringId, const std::string &) override;

private:
    bool FromTerminal() const { return source_.file.empty() && source_.fd < 0; }
    const PasswordSource &source_;
    /* The password a file or a descriptor gave, for every later document of the pages: a
     * descriptor is read once. Wiped when the run ends. */
    std::string given_;
};

} // namespace dw::cli
