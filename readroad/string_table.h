#pragma once
/* The reader program's own texts, by the numbers it has always used for them. The
 * status texts of results and progress events are in status_text.h. */
#include <string>

namespace dw {

enum StringId {
    kStrOpenFileTitle = 1,
    kStrSaveFileTitle = 3355,
    kStrOpenFilter = 3356,
    kStrSaveFilter = 3357,
    kStrNoScanner = 3372,
    kStrExecutableQuestion = 3514,
    kStrWrongPassword = 3517,
    kStrCannotSave = 57672,
    kStrViewTip = 40005,
    kStrReportTip = 40006,
    kStrScanTip = 40009,
    kStrOpenTip = 40011,
    kStrSaveTip = 40012,
    kStrCaption = 40015,
    kStrReadingFile = 40016,
    kStrLoadingFile = 40017,
    kStrEntryLabel = 40019,
};

/* The text of a string id; empty for an id the program does not have. */
const char *StringText(int id);

/* The text with its one "%s" replaced by the argument, when the text has one. */
std::string FormatString(int id, const std::string &argument);

} // namespace dw
