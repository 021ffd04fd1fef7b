#pragma once
/* The window's side of the read road: status lines into the status list, each becoming
 * its selected item, with the window kept alive between them; the password prompt and
 * the message boxes through the desktop. */
#include "app/desktop.h"
#include "readroad/front_end.h"

class QListWidget;
class QWidget;

namespace dw::app {

class WindowFrontEnd : public StatusSink, public PasswordPrompt, public MessageBoxes {
public:
    WindowFrontEnd(QWidget *window, Desktop &desktop, QListWidget *statusList)
        : window_(window), desktop_(desktop), statusList_(statusList) {}

    void StatusLine(const std::string &line) override;
    void ProgressEvent(int32_t event, int32_t value, intptr_t detail) override;
    bool AskPassword(int attempt, std::string *password) override;
    MessageAnswer ShowMessage(int stringId, const std::string &argument) override;
    FrontEnd Ends() { return FrontEnd{*this, *this, *this}; }

private:
    QWidget *window_;
    Desktop &desktop_;
    QListWidget *statusList_;
};

/* Handles what is waiting: redraws and input. The window holds off the commands that
 * would start another read while one runs. */
void PumpMessages();

} // namespace dw::app
