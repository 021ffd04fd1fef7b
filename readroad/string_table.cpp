/*
 * Holds the reader program's fixed texts and fills in the variable part that some of them have.
 * FormatString fetches its template through StringText, so an unknown id comes out as an empty
 * string there too. The texts are string literals: a returned pointer stays valid for the whole
 * run and must not be freed or written through.
 */
#include "readroad/string_table.h"

namespace dw {

const char *StringText(int id) {
    switch (id) {
    case kStrOpenFileTitle: return "Open File";
    case kStrSaveFileTitle: return "Save File";
    case kStrOpenFilter:
        return "All Files (*.*)|*.*|BMP Files(*.bmp)|*.bmp|PCX Files (*.pcx)|*.pcx|TIFF Files (*.tif)|*.tif|";
    case kStrSaveFilter: return "All Files (*.*)|*.*|";
    case kStrNoScanner: return "Cannot insert scanned images.\n\nTWAIN source is not installed.";
    case kStrExecutableQuestion:
        return "The file you selected is an executable file.\nBy clicking on 'Yes' it will execute without any further "
               "commands.\n\nContinue?";
    case kStrWrongPassword: return "Wrong password.\n\nTry again.";
    case kStrCannotSave: return "Cannot save file %s.\n\nPlease check selected disk and directory.";
    case kStrViewTip: return "View Document";
    case kStrReportTip: return "Lumetra Read Report";
    case kStrScanTip: return "Read Lumetra Document from Scanner";
    case kStrOpenTip: return "Open Lumetra Document and Read It";
    case kStrSaveTip: return "Save Document";
    case kStrCaption: return "Lumaglyph Reader";
    case kStrReadingFile: return "Reading file : %s...";
    case kStrLoadingFile: return "Loading file : %s...";
    // FormatString replaces the %s here and leaves the two %d in the text as they are.
    case kStrEntryLabel: return "File: %s\nSize: %d.%d";
    default: return "";
    }
}

std::string FormatString(int id, const std::string &argument) {
    // A copy, since the replacement below changes the text in place and a literal must not be
    // changed.
    std::string text = StringText(id);
    /* the argument is put in as it is: a "%" in a file name is not a format */
    if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, argument);
    return text;
}

} // namespace dw
