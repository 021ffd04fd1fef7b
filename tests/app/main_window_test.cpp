/* The reader program's window, driven as a person would through injected choosers,
 * prompts and message boxes: what is enabled, the steps and the status lines of a read,
 * the document read, the failures in plain words, the password asked three times, View,
 * the report, a file dropped or given, and the dialogs. */
#include "app/about_box.h"
#include "app/password_dialog.h"
#include "app/scanned_file.h"
#include "app/settings.h"
#include "app/texts.h"
#include "document/part.h"
#include "dotweave/document.h"
#include "tests/app/app_test_main.h"
#include "tests/app/window_fixture.h"
#include "tests/readroad/symbol_file.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QToolBar>
#include <QToolButton>

using namespace dw;
using namespace dw::app;
using test::Window;

// Plays whole reads against MainWindow and compares the status lines, steps, outcome label,
// document panel and enabled commands each leaves behind. initTestCase draws good and broken
// samples into one shared folder, and init clears the settings before every test and data row. A
// test queues answers on the window's fake desktop, starts a read with OpenAndRead, which goes
// through the file chooser, or Read, which does not, and then checks what the desktop recorded.
// The declaration here lets a list of optional passwords serve as a test data column.
Q_DECLARE_METATYPE(std::vector<std::optional<std::string>>)

class MainWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir samples;
    QByteArray notes = QByteArray(1536, 'n');
    QString Sample(const char *name) const { return samples.filePath(name); }
    static void ClearSettings() { QSettings(QSettings::UserScope, "Vantorq", "Dot Weave").clear(); }
    // Qt reports the rights of the owner and of the current user in separate bits, so a file of
    // mode 0600 shows both pairs and both must be named for an exact comparison.
    static QFile::Permissions Private() {
        return QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    }

private slots:
    void initTestCase() {
        QVERIFY(samples.isValid());
        const std::vector<uint8_t> bytes(notes.begin(), notes.end());
        // The QVERIFY inside returns only from this lambda, so one failed sample marks the setup
        // as failed while the later ones are still written.
        const auto write = [this](const char *name, const std::vector<uint8_t> &payload) {
            QVERIFY(test::WriteSymbolFile(Sample(name).toStdString(), payload));
        };
        write("notes.png", test::PackedPayload(bytes, "notes.txt"));
        write("secret.png", test::PackedPayload(test::LetterText(2000), "secret.txt", "right"));
        // This symbol can be read but its document cannot be expanded; it serves the "no document"
        // row of failuresInPlainWords.
        write("nosig.png", test::PayloadWithTrailer(test::LetterText(500), 0, 1, "nosig.txt"));
        // The content is plain letter text. Nothing but the name makes it look like a program, and
        // that has to be enough for View to ask first.
        write("setup.png", test::PackedPayload(test::LetterText(300), "SETUP.EXE"));
        // The name promises a picture but the bytes are text, so the read has to fail on the
        // content.
        QFile junk(Sample("notimage.png"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a picture at all");
        // A valid but entirely white image gets past loading and fails at the search for a symbol,
        // which keeps that failure apart from an unreadable file.
        QImage blank(1200, 900, QImage::Format_Grayscale8);
        blank.fill(255);
        QVERIFY(blank.save(Sample("blank.png")));
    }
    void init() { ClearSettings(); }

    void startState() {
        Window w;
        QCOMPARE(w->windowTitle(), QString("Lumaglyph Reader"));
        // With no document read yet, these commands have nothing to act on. openAndReadASymbol
        // checks that the same five become available after a read.
        for (Command c : {kCmdView, kCmdSaveAs, kCmdShowInFolder, kCmdDismiss, kCmdReport})
            QVERIFY2(!w.Enabled(c), qPrintable(QString::number(c)));
        for (Command c : {kCmdOpenAndRead, kCmdScan, kCmdAbout, kCmdClose, kCmdNewBackup}) QVERIFY(w.Enabled(c));
        const struct {
            Command command;
            const char *text;
            // Standard keys are compared through QKeySequence, so the check follows the platform's
            // own binding. An empty sequence demands that the command has no shortcut at all.
            QKeySequence keys;
        } commands[] = {{kCmdOpenAndRead, "&Open...", QKeySequence::Open},
                        {kCmdScan, "&Scan...", {}},
                        {kCmdNewBackup, "&New Paper Backup...", QKeySequence::New},
                        {kCmdClose, "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
                        {kCmdSaveAs, "Save &As...", QKeySequence::Save},
                        {kCmdAbout, "&About Lumaglyph Reader", {}}};
        for (const auto &c : commands) {
            QCOMPARE(w->action(c.command)->text(), QString(c.text));
            QCOMPARE(w->action(c.command)->shortcut(), c.keys);
        }
        QStringList menus;
        for (QAction *menu : w->menuBar()->actions()) menus << menu->text();
        QCOMPARE(menus, QStringList({"&File", "&Document", "&Help"}));
        QVERIFY(w->helpMenu()->actions().contains(w->action(kCmdAbout)));
        QVERIFY(w->fileMenu()->actions().contains(w->action(kCmdClose)));
        QVERIFY(w->findChildren<QToolBar *>().isEmpty()); /* every command is in a menu */
        QVERIFY(w->dropHint()->isVisible());
        QCOMPARE(w->dropHint()->text(),
                 QString("Drop a scan, a photo or a PDF of a paper backup here, or choose Open..."));
        QVERIFY(!w->statusList()->isVisible());
        QVERIFY(!w->action(kCmdOpenAndRead)->icon().isNull());
    }

    void openAndReadASymbol() {
        Window w;
        w.OpenAndRead(Sample("notes.png"));
        const QStringList lines = w.Lines();
        // Checked before the lines are taken by index, because at() past the end of the list would
        // abort the whole program instead of failing one test.
        QVERIFY(lines.size() >= 7);
        QCOMPARE(lines.at(0), QString("Loading file : notes.png..."));
        QCOMPARE(lines.at(1), QString("Reading file : notes.png..."));
        QCOMPARE(lines.at(2), QString("Calculating characters per line..."));
        QVERIFY(lines.at(3).startsWith("Characters per Line:  "));
        QVERIFY(lines.at(4).startsWith("Threshold "));
        QVERIFY(lines.indexOf("Correction...") < lines.indexOf("End of correction"));
        QVERIFY(lines.indexOf("End of correction") < lines.indexOf("Decompressing 100 %"));
        QCOMPARE(lines.last(), QString("Result : OK "));
        // The list has to follow its newest line, so that the outcome is in view when the details
        // are opened.
        QCOMPARE(w->statusList()->currentRow(), lines.size() - 1);
        QCOMPARE(w.Steps(), QStringList({"Reading notes.png", "Found the symbol", "Read the symbol: no damaged bytes",
                                         "Expanded", "Got back notes.txt"}));

        /* the working copy, private, in a folder of this read's own */
        QFile document(w->documentPath());
        QCOMPARE(QFileInfo(document).fileName(), QString("notes.txt"));
        QCOMPARE(QFileInfo(document).absolutePath().section('/', 0, -2), w->workingDirectory());
        QVERIFY(document.open(QIODevice::ReadOnly));
        QCOMPARE(document.readAll(), notes);
        // The mask covers read, write and execute for owner, user, group and others, so a single
        // right for group or others makes the numbers differ.
        QCOMPARE(int(document.permissions() & 0x7777), int(Private()));
        const DocumentPanel *panel = w->documentPanel();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->name()->text(), QString("notes.txt"));
        QVERIFY2(panel->facts()->text().startsWith(DocumentPanel::SizeText(1536)),
                 qPrintable(panel->facts()->text()));
        QCOMPARE(panel->where()->text(), QString("Kept here until you save or dismiss it, or close the program:"));
        QCOMPARE(panel->path()->text(), w->documentPath());
        QVERIFY(!panel->icon()->pixmap().isNull());
        for (Command c : {kCmdView, kCmdSaveAs, kCmdShowInFolder, kCmdDismiss, kCmdReport}) QVERIFY(w.Enabled(c));
        QVERIFY(!w->progressBar()->isVisible() && !w->cancelButton()->isVisible());

        /* the next Open starts where this file was */
        QString remembered;
        QVERIFY(ReadSetting(kLastOpenDirectory, &remembered));
        QCOMPARE(remembered, samples.path() + "/");
        // The empty answer cancels this second chooser. It is opened only to see which directory
        // it is offered.
        w.desktop.openAnswers << QString();
        w->action(kCmdOpenAndRead)->trigger();
        QCOMPARE(w.desktop.openAsked.back().directory, samples.path() + "/");
        // The first chooser of the test ran with cleared settings, so it had no directory to start
        // from.
        QCOMPARE(w.desktop.openAsked.front().directory, QString());
        const QStringList filters = w.desktop.openAsked.front().filters;
        QVERIFY(filters.first().contains("*.pdf") && filters.first().contains("*.tiff") &&
                filters.first().contains("*.png"));
        // The pattern is anchored at the start, which leaves out the combined filter although it
        // also lists *.pdf; exactly one entry must be for PDF alone.
        QVERIFY(filters.filter(QRegularExpression("^PDF documents \\(\\*\\.pdf")).size() == 1);
        QVERIFY(filters.filter(QRegularExpression("^TIFF images, of one page or many \\(\\*\\.tif")).size() == 1);
        QCOMPARE(filters.last(), QString("All files (*)"));
    }

    void sizesInTheLocalesUnits_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::newRow("bytes") << qint64(593) << "593 bytes"
                               << "593 Bytes";
        // Units go by 1024: 29 * 1024 + 304 is 30000 bytes, and 30000 / 1024 is 29.297, shown with
        // one decimal as 29.3.
        QTest::newRow("kilobytes") << qint64(29 * 1024 + 304) << "29.3 kB"
                                   << "29,3 kB";
        QTest::newRow("megabytes") << qint64(3 * 1024 * 1024 / 2) << "1.5 MB"
                                   << "1,5 MB";
    }
    void sizesInTheLocalesUnits() {
        QFETCH(qint64, bytes);
        QFETCH(QString, english);
        QFETCH(QString, german);
        // SizeText takes no locale and follows the default one, so that is switched before each
        // call. The system locale is put back at the end, or later tests would see German sizes.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QCOMPARE(DocumentPanel::SizeText(bytes), english);
        QLocale::setDefault(QLocale(QLocale::German));
        QCOMPARE(DocumentPanel::SizeText(bytes), german);
        QLocale::setDefault(QLocale::system());
    }

    /* Every failure in the command's words, from the library's table. */
    void failuresInPlainWords_data() {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("not an image")
            << "notimage.png"
            << "The image is not readable; give a scan as PNG, TIFF, BMP or another image format"
            << "Wrong image type";
        QTest::newRow("blank page")
            << "blank.png"
            << "No symbol found on the page; scan the whole symbol with its frame and some white around it, at 300 dpi "
               "or more"
            << "Reading file : blank.png...no symbol found on the page; scan the whole symbol with its frame and some "
               "white around it, at 300 dpi or more";
        // One failure has two wordings. The label starts with a capital and adds that nothing was
        // written, while the status line carries the file name and the bare reason.
        QTest::newRow("no document")
            << "nosig.png"
            << "The document could not be decompressed (the symbol holds damaged data); nothing written"
            << "Reading file : nosig.png...the document could not be decompressed (the symbol holds damaged data)";
    }
    void failuresInPlainWords() {
        QFETCH(QString, sample);
        QFETCH(QString, outcome);
        QFETCH(QString, lastLine);
        Window w;
        w.OpenAndRead(Sample(sample.toUtf8().constData()));
        QCOMPARE(w->outcomeLabel()->text(), outcome);
        QVERIFY(w->outcomeLabel()->isVisible());
        QCOMPARE(w.Lines().last(), lastLine);
        QVERIFY(!w->documentPanel()->isVisible());
        QVERIFY(!w.Enabled(kCmdView) && !w.Enabled(kCmdSaveAs));
        // An empty path is how the window says that there is no document, so a failed read must
        // not leave one behind.
        QVERIFY(w->documentPath().isEmpty());
    }

    void notAnImageIsNoReport() {
        Window w;
        w.OpenAndRead(Sample("notimage.png"));
        // The whole list is compared: the read stops at loading, so no "Reading file" line may
        // appear. Only then is the report unavailable; a read that fails later, such as one with a
        // wrong password, still has one.
        QCOMPARE(w.Lines(), QStringList({"Loading file : notimage.png...", "Wrong image type"}));
        QVERIFY(!w.Enabled(kCmdReport));
    }

    void encryptedDocument_data() {
        QTest::addColumn<std::vector<std::optional<std::string>>>("answers");
        QTest::addColumn<QString>("lastLine");
        QTest::addColumn<QString>("outcome");
        using A = std::vector<std::optional<std::string>>;
        // An empty outcome stands for success, and encryptedDocument derives its other
        // expectations from that. In the answers a missing value means that the prompt was
        // cancelled.
        QTest::newRow("wrong twice, then right") << A{"one", "two", "right"} << "Result : OK " << QString();
        QTest::newRow("three wrong") << A{"one", "two", "three"} << "Password to decode data is wrong"
                                     << "The password is wrong; nothing written";
        QTest::newRow("cancelled") << A{std::nullopt} << "Reading aborted by callback function"
                                   << "No password was given; nothing written";
        QTest::newRow("wrong, then cancelled") << A{"one", std::nullopt} << "Reading aborted by callback function"
                                               << "No password was given; nothing written";
    }
    void encryptedDocument() {
        QFETCH(std::vector<std::optional<std::string>>, answers);
        QFETCH(QString, lastLine);
        QFETCH(QString, outcome);
        Window w;
        w.desktop.passwords = answers;
        // Gathers the result over all prompts, so that one failing prompt is not hidden by a later
        // good one. It starts out true and would stay so if no prompt came, which the count of
        // passwordsAsked below rules out.
        bool heldOff = true;
        w.desktop.duringPrompt = [&] {
            /* a read is in progress: no second read, no closing */
            heldOff = heldOff && w->busy() && !w.Enabled(kCmdOpenAndRead) && !w.Enabled(kCmdScan) &&
                      !w.Enabled(kCmdClose) && !w->close();
        };
        w.OpenAndRead(Sample("secret.png"));
        QVERIFY(heldOff);
        /* each prompt names the document and the attempt, and says when the one before was wrong */
        QCOMPARE(w.desktop.passwordsAsked.size(), answers.size());
        // Attempts count from 1, and wrong is false for the first prompt only. For one, two, right
        // the prompts say attempts 1, 2 and 3 with wrong false, true and true.
        for (size_t k = 0; k < answers.size(); ++k) {
            QCOMPARE(w.desktop.passwordsAsked[k].document, QString("secret.txt"));
            QCOMPARE(w.desktop.passwordsAsked[k].attempt, int(k + 1));
            QCOMPARE(w.desktop.passwordsAsked[k].attempts, 3);
            QCOMPARE(w.desktop.passwordsAsked[k].wrong, k > 0);
        }
        QVERIFY(w.desktop.messages.empty());
        QCOMPARE(w.Lines().last(), lastLine);
        const bool written = outcome.isEmpty();
        QCOMPARE(w->outcomeLabel()->text(), outcome);
        // The file name of an empty path is empty too, so this one comparison covers both the
        // written and the unwritten case.
        QCOMPARE(QFileInfo(w->documentPath()).fileName(), written ? QString("secret.txt") : QString());
        QCOMPARE(w.Enabled(kCmdView), written);
        // Unlike an unreadable image, a failed password still leaves status lines worth opening as
        // a report.
        QVERIFY(w.Enabled(kCmdReport));
        if (written) QVERIFY(w.Lines().contains("Decrypting 100 %") && w.Steps().contains("Decrypted"));
        QVERIFY(!w->busy());
        QVERIFY(w.Enabled(kCmdClose));
    }

    void reportHoldsTheStatusLines() {
        Window w;
        w.OpenAndRead(Sample("notes.png"));
        w->action(kCmdReport)->trigger();
        const QString report = QDir(w->workingDirectory()).filePath("lgrread.txt");
        QCOMPARE(w.desktop.opened, QStringList{report});
        QFile file(report);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is opened without text mode, so the line ends are compared as stored: CR and LF
        // after each line, the last included, in UTF-8.
        QCOMPARE(file.readAll(), (w.Lines().join("\r\n") + "\r\n").toUtf8());
    }

    void executableAsksBeforeView_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opened");
        QTest::newRow("no") << int(MessageAnswer::kNo) << false;
        QTest::newRow("yes") << int(MessageAnswer::kYes) << true;
    }
    void executableAsksBeforeView() {
        QFETCH(int, answer);
        QFETCH(bool, opened);
        Window w;
        w.Read(Sample("setup.png"));
        QCOMPARE(w.Lines().last(), QString("Result : OK "));
        // The answer is set before View because the question is answered within trigger(). Only
        // Yes may lead to a path in opened.
        w.desktop.answers[kMsgRunsQuestion] = MessageAnswer(answer);
        w->action(kCmdView)->trigger();
        QCOMPARE(w.desktop.messages, std::vector<int>{kMsgRunsQuestion});
        QVERIFY(w.desktop.messageTexts.first().startsWith("SETUP.EXE is a program or a script"));
        QCOMPARE(w.desktop.opened.size(), opened ? 1 : 0);
    }

    void viewAndDoubleClickOpenTheDocument() {
        Window w;
        w.Read(Sample("notes.png"));
        w->action(kCmdView)->trigger();
        // The signal is emitted directly in place of a real double click. It must open the same
        // path as View, hence the path twice in the list.
        emit w->documentPanel()->iconDoubleClicked();
        QCOMPARE(w.desktop.opened, QStringList({w->documentPath(), w->documentPath()}));
        QVERIFY(w.desktop.messages.empty());
    }

    /* View, Show in Folder and the report say so when no program opens what they open. */
    void nothingToOpenWithIsSaid() {
        Window w;
        w.Read(Sample("notes.png"));
        // The fake desktop still records each path but reports that no program opened it.
        w.desktop.openers = false;
        for (Command c : {kCmdView, kCmdShowInFolder, kCmdReport}) w->action(c)->trigger();
        // The round brackets matter: they make three equal entries, one per command, where braces
        // would make a list of the two numbers.
        QCOMPARE(w.desktop.messages, std::vector<int>(3, kMsgNoProgram));
        QVERIFY(w.desktop.messageTexts.at(0).startsWith("No program is set to open notes.txt"));
        QCOMPARE(w.desktop.shownInFolder, QStringList{w->documentPath()});
    }

    /* A document feeder's scan of three parts, in the file a scan goes into, out of order:
     * every page is read and the parts are put together. */
    void everyPageOfAScanIsRead() {
        const std::vector<uint8_t> document = test::LetterText(9000);
        std::vector<std::vector<uint8_t>> parts;
        // The payload is packed before it is split, so no single part can be expanded alone; the
        // window has to join all three first.
        QCOMPARE(SplitDocument(test::PackedPayload(document, "letter.txt", nullptr, false), 3, &parts), 1);
        ScannedFile scan(samples.path().toStdString());
        QVERIFY(scan.Create());
        // The pages go in as parts 3, 1 and 2, so joining them in page order would give wrong
        // bytes. part.png is overwritten each time, which works because each page is loaded and
        // saved before the next is drawn.
        for (int k : {2, 0, 1}) {
            const std::string png = Sample("part.png").toStdString();
            QVERIFY(test::WriteSymbolFile(png, parts[size_t(k)]));
            PageImage page;
            std::string error;
            QVERIFY2(LoadPageImage(png, &page, &error), error.c_str());
            QVERIFY(scan.SavePage(page));
        }
        Window w;
        w.Read(QString::fromStdString(scan.path()));
        const QString name = QFileInfo(QString::fromStdString(scan.path())).fileName();
        QVERIFY(w.Lines().contains("Loading file : " + name + ", page 3 of 3..."));
        QCOMPARE(w.Lines().last(), QString("Result : OK "));
        QCOMPARE(w.Steps().first(), "Reading every page of " + name);
        QVERIFY(w.Steps().contains("Put the parts together"));
        QFile written(w->documentPath());
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        // Compares the full 9000 bytes, which shows that the parts were put in their own order and
        // not in that of the pages.
        QCOMPARE(std::vector<uint8_t>(bytes.begin(), bytes.end()), document);
        scan.Remove();
    }

    void aPartAloneNamesTheMissingOnes() {
        std::vector<std::vector<uint8_t>> parts;
        QCOMPARE(SplitDocument(test::PackedPayload(test::LetterText(9000), "letter.txt", nullptr, false), 3, &parts),
                 1);
        // Index 1 is the second part, so the message must name parts 1 and 3, counted from one.
        QVERIFY(test::WriteSymbolFile(Sample("part2.png").toStdString(), parts[1]));
        Window w;
        w.Read(Sample("part2.png"));
        QCOMPARE(w->outcomeLabel()->text(), QString("Parts missing: 1, 3 of 3; nothing written"));
        QCOMPARE(w.Lines().last(), QString("Parts of the document are missing"));
    }

    void fileGivenOrDroppedIsRead() {
        Window w;
        w.Read(Sample("notes.png"));
        QCOMPARE(w.Lines().last(), QString("Result : OK "));
        // A file handed over directly must not bring up the chooser.
        QVERIFY(w.desktop.openAsked.empty());

        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(Sample("notimage.png"))});
        // The events are sent straight to the window, without a real drag. The enter event has to
        // be accepted first, since Qt delivers no drop to a window that declined it.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.window.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.window.get(), &drop);
        QVERIFY(w.Finished());
        // The list is compared whole, so it also shows that a new read clears the lines of the one
        // before.
        QCOMPARE(w.Lines(), QStringList({"Loading file : notimage.png...", "Wrong image type"}));
    }

    void detailsPaneOpensAndCloses() {
        Window w;
        w.Read(Sample("notes.png"));
        QVERIFY(!w->statusList()->isVisible());
        w->detailsButton()->click();
        QVERIFY(w->statusList()->isVisible());
        QCOMPARE(w->detailsButton()->arrowType(), Qt::DownArrow);
        w->detailsButton()->click();
        QVERIFY(!w->statusList()->isVisible());
    }

    void layoutGrowsWithTheWindow() {
        Window w;
        w.Read(Sample("notes.png"));
        // Sizes are taken only after a short run of the event loop, because the layout is not
        // certain to be settled when resize() returns.
        w->resize(w->minimumSize());
        QTest::qWait(20);
        const QSize small = w->documentPanel()->size(), steps = w->stepList()->size();
        w->resize(w->minimumSize() * 2);
        QTest::qWait(20);
        // The window doubles, but margins and fixed parts do not grow along, so half as much again
        // is enough: a panel 300 wide must come out above 450.
        QVERIFY(w->documentPanel()->width() > small.width() * 3 / 2);
        QVERIFY(w->stepList()->height() > steps.height() * 3 / 2);
    }

    void passwordDialogSaysWhichAttempt() {
        PasswordDialog first(PasswordRequest{"contract.txt", 1, 3, false});
        QCOMPARE(first.windowTitle(), QString("Enter Password"));
        QCOMPARE(first.question()->text(),
                 QString("contract.txt is encrypted. Enter its password (attempt 1 of 3)."));
        // isHidden is used because the dialog is never shown. isVisible would be false for both
        // dialogs and could not tell them apart.
        QVERIFY(first.wrongNote()->isHidden());
        PasswordDialog third(PasswordRequest{"contract.txt", 3, 3, true});
        QVERIFY(third.question()->text().contains("attempt 3 of 3"));
        QVERIFY(!third.wrongNote()->isHidden());
        QCOMPARE(third.wrongNote()->text(), QString("That password is wrong."));
    }

    void passwordDialogIsMaskedAndShort() {
        PasswordDialog dialog(PasswordRequest{"notes.txt", 1, 3, false});
        QCOMPARE(dialog.field()->echoMode(), QLineEdit::Password);
        // Types 70 characters where the field keeps 63, so the rest must be dropped at the field
        // and not later.
        QTest::keyClicks(dialog.field(), QString(70, 'p'));
        QCOMPARE(dialog.field()->text().size(), 63);
        std::string password;
        // Hands the text over and empties the field, so the password does not stay behind in the
        // widget.
        dialog.TakePassword(&password);
        QCOMPARE(password, std::string(63, 'p'));
        QVERIFY(dialog.field()->text().isEmpty());
    }

    void aboutBoxSaysVersionAndLicence() {
        AboutBox box;
        QCOMPARE(box.windowTitle(), QString("About Lumaglyph Reader"));
        QStringList texts;
        for (const QLabel *label : box.findChildren<QLabel *>()) texts << label->text();
        QVERIFY(texts.contains("<b>Lumaglyph Reader</b>"));
        QVERIFY(texts.contains(QString("Version ") + dw_version()));
        QVERIFY(texts.filter("MIT licence").size() == 1);
        const auto *buttons = box.findChild<QDialogButtonBox *>();
        QVERIFY(buttons && buttons->button(QDialogButtonBox::Ok));
        // Uses show() rather than exec(), which would block here. Return then has to reach the
        // default button and close the box as accepted.
        box.show();
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(box.result(), int(QDialog::Accepted));
        QVERIFY(!box.isVisible());
    }
};

DOTWEAVE_APP_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
