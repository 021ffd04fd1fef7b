/*
 * Answers the unpacking's password requests, either from the terminal, which may be asked again,
 * or from another source, whose password is kept in given_ and reused for later documents.
 */
#include "tools/decode_passwords.h"

#include "readroad/string_table.h"
#include "tools/progress.h"
#include "tools/report.h"

#include <cstdio>

namespace dw::cli {

namespace {

/* The stored name as a prompt may show it: control characters, which a forged symbol may
 * hold, become '?'. */
std::string Printable(std::string name) {
    // The cast matters where char is signed: bytes from 0x80 up would compare as negative and turn
    // into '?', spoiling UTF-8 names.
    for (char &c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return name;
}

} // namespace

bool DecodePasswords::AskPassword(int attempt, std::string *password) {
    // Without a terminal a retry would give the same password; the flag lets UnpackRead report a
    // wrong password instead of a cancellation.
    if (attempt > 1 && !FromTerminal()) return gaveUpAfterWrong = true, false;
    failureText.clear();
    if (!FromTerminal() && !given_.empty()) return *password = given_, true;
    const std::string prompt = document.empty() ? "Password: " : "Password for " + Printable(document) + ": ";
    if (!ReadPassword(source_, prompt.c_str(), false, password, &failureText, &failure)) return false;
    if (!FromTerminal()) given_ = *password;
    return true;
}

DecodePasswords::~DecodePasswords() { ForgetPassword(&given_); }

MessageAnswer DecodePasswords::ShowMessage(int stringId, const std::string &) {
    if (stringId == kStrWrongPassword && FromTerminal()) {
        EndProgress();
        std::fprintf(stderr, "%s: the password is wrong; try again\n", CommandName().c_str());
    }
    return MessageAnswer::kOk;
}

} // namespace dw::cli
