#include "tools/decode_passwords.h"

#include "readroad/string_table.h"
#include "tools/progress.h"
#include "tools/report.h"

#include <cstdio>

namespace dw::cli {

bool DecodePasswords::AskPassword(int attempt, std::string *password) {
    if (attempt > 1 && !FromTerminal()) return gaveUpAfterWrong = true, false;
    failureText.clear();
    return ReadPassword(source_, "Password: ", false, password, &failureText, &failure);
}

MessageAnswer DecodePasswords::ShowMessage(int stringId, const std::string &) {
    if (stringId == kStrWrongPassword && FromTerminal()) {
        EndProgress();
        std::fprintf(stderr, "%s: the password is wrong; try again\n", CommandName().c_str());
    }
    return MessageAnswer::kOk;
}

} // namespace dw::cli
