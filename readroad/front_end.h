#pragma once
/* What the read road asks of the program or the command that drives it: somewhere for the
 * status lines, a password prompt and message boxes. The road itself shows nothing. */
#include <cstdint>
#include <string>

namespace dw {

class StatusSink {
public:
    virtual ~StatusSink() = default;
    /* One line of the read's status list, in the order of the read. */
    virtual void StatusLine(const std::string &line) = 0;
    /* Every progress event of the reader and the payload functions, with or without a
     * line; for running progress and for front ends that watch the read. */
    virtual void ProgressEvent(int32_t event, int32_t value, intptr_t detail) {
        (void)event, (void)value, (void)detail;
    }
    /* Asked after every progress event, also from the threads that read pages in
     * parallel: true stops the read where the reader or the unpacking can stop, and the
     * road's result is then the cancelled one. */
    virtual bool Cancelled() const { return false; }
};

class PasswordPrompt {
public:
    virtual ~PasswordPrompt() = default;
    /* Attempt 1, 2 or 3 (a later one follows a wrong password). True with the password
     * stored, false when the person cancelled or none can be had. */
    virtual bool AskPassword(int attempt, std::string *password) = 0;
};

/* The buttons a message box can be closed with. */
enum class MessageAnswer { kOk, kYes, kNo };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    /* Shows the string of that id (string_table.h), its "%s" filled by the argument. */
    virtual MessageAnswer ShowMessage(int stringId, const std::string &argument) = 0;
};

struct FrontEnd {
    StatusSink &status;
    PasswordPrompt &passwords;
    MessageBoxes &messages;
};

} // namespace dw
