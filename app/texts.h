#pragma once
/* The reader program's words: every text the window, its menus and its dialogs show, in
 * one place. The read road's status lines and the library's result texts are not here:
 * they come from readroad/string_table.h and library/result_table.h. */
#include <QString>
#include <QStringList>

namespace dw::app::text {

inline constexpr const char *kProgramName = "Lumaglyph Reader";

/* menus and their commands */
inline constexpr const char *kFileMenu = "&File";
inline constexpr const char *kDocumentMenu = "&Document";
inline constexpr const char *kHelpMenu = "&Help";
inline constexpr const char *kOpen = "&Open...";
inline constexpr const char *kScan = "&Scan...";
inline constexpr const char *kSelectScanner = "Select Sc&anner...";
inline constexpr const char *kNewBackup = "&New Paper Backup...";
inline constexpr const char *kQuit = "&Quit";
inline constexpr const char *kOpenDocument = "&Open Document";
inline constexpr const char *kSaveAs = "Save &As...";
inline constexpr const char *kShowInFolder = "Show in &Folder";
inline constexpr const char *kDismiss = "&Dismiss";
inline constexpr const char *kShowReport = "Show &Report";
inline constexpr const char *kAbout = "&About Lumaglyph Reader";

/* the empty window */
inline constexpr const char *kDropHint = "Drop a scan, a photo or a PDF of a paper backup here, or choose Open...";
inline constexpr const char *kOpenButton = "Open...";
inline constexpr const char *kScanButton = "Scan...";

/* a read under way and its outcome */
inline constexpr const char *kCancel = "Cancel";
inline constexpr const char *kDetails = "Details";
QString Loading(const QString &file);
QString ReadingPages(const QString &file);
QString Files(qsizetype count); /* "3 files" */
QString FoundDocuments(size_t count); /* "Found 3 documents" */
inline constexpr const char *kFoundSymbol = "Found the symbol";
QString Corrected(qint64 bytes);
inline constexpr const char *kPartsTogether = "Put the parts together";
inline constexpr const char *kDecrypted = "Decrypted";
inline constexpr const char *kExpanded = "Expanded";
QString Ready(const QString &name);
QString Saved(const QString &path);
inline constexpr const char *kCancelled = "Cancelled";
inline constexpr const char *kCancelling = "Cancelling...";
/* where the working copy is, until it is saved or dismissed */
inline constexpr const char *kKeptAt = "Kept here until you save or dismiss it, or close the program:";
inline constexpr const char *kSavedAt = "Saved as:";

/* the document's buttons */
inline constexpr const char *kOpenDocumentButton = "Open";
inline constexpr const char *kSaveAsButton = "Save As...";
inline constexpr const char *kShowInFolderButton = "Show in Folder";
inline constexpr const char *kDismissButton = "Dismiss";

/* the dialogs */
inline constexpr const char *kOpenTitle = "Open a Scan";
inline constexpr const char *kSaveTitle = "Save the Document";
QString PasswordQuestion(const QString &document, int attempt, int attempts);
inline constexpr const char *kPasswordWrong = "That password is wrong.";
QString ReplaceQuestion(const QString &path);
QString QuitQuestion(const QStringList &names);
QString NoProgram(const QString &path);
QString RunsQuestion(const QString &name);
QString CannotSave(const QString &path, const QString &reason);
QString WorkingFolderRefused(const QString &path, const QString &reason);
inline constexpr const char *kNoScanner =
    "No scanner was found. Connect one, or check that SANE lists it (scanimage -L).";
QString Version(const QString &version);
/* the paper backup */
inline constexpr const char *kBackupTitle = "New Paper Backup";
inline constexpr const char *kBackupFileTitle = "Choose a File to Back Up";
inline constexpr const char *kBackupSaveTitle = "Save the Backup as PDF";
inline constexpr const char *kBackupHint =
    "Print the PDF at actual size (no \"fit to page\"), or print it here: the job asks the printer for "
    "exactly that.";
inline constexpr const char *kPasswordsDiffer = "The two passwords differ.";
QString NothingSent(const QString &printer);
QString JobSent(int job, const QString &printer);
QString BackupSaved(const QString &path);
inline constexpr const char *kLicence = "Free software under the MIT licence.\nCopyright the Dotweave developers.";
inline constexpr const char *kTagline = "Gets a document back from its paper backup.";

/* "Contract.txt" from "contract.txt": a result text as the start of a sentence */
QString Sentence(const QString &text);

} // namespace dw::app::text
