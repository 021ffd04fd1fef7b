/*
 * Carries what a read reports and asks over to the window: lines go into the status list,
 * questions go to the desktop, and waiting events are handled after each line or progress event.
 */
#include "app/window_front_end.h"

#include "readroad/string_table.h"

#include <QCoreApplication>
#include <QListWidget>

namespace dw::app {

// Input handled here runs window code in the middle of the caller's read.
void PumpMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void WindowFrontEnd::StatusLine(const std::string &line) {
    statusList_->addItem(QString::fromStdString(line));
    statusList_->setCurrentRow(statusList_->count() - 1);
    PumpMessages();
}

void WindowFrontEnd::ProgressEvent(int32_t, int32_t, intptr_t) { PumpMessages(); }

bool WindowFrontEnd::AskPassword(int, std::string *password) { return desktop_.AskPassword(window_, password); }

MessageAnswer WindowFrontEnd::ShowMessage(int stringId, const std::string &argument) {
    return desktop_.ShowMessage(window_, stringId, QString::fromStdString(FormatString(stringId, argument)));
}

} // namespace dw::app
