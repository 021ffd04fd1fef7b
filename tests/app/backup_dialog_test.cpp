/* File > New Paper Backup: the sheets of a file previewed, a password asked twice, the
 * paper, the PDF saved (and read back by the window), printing with the queue's checks on
 * a CUPS server of the test's own. */
#include "app/backup_dialog.h"
#include "sheets/part_caption.h"
#include "tests/app/app_test_main.h"
#include "tests/app/window_fixture.h"
#include "tests/print/private_cups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <random>

using namespace dw;
using namespace dw::app;
using test::Window;

// Works the dialog through its own widgets and judges the result by its labels, its buttons, a
// rendered thumbnail and the files or print data that come out. initTestCase writes two inputs
// into one shared folder; each test then builds its own FakeDesktop and BackupDialog, so queued
// answers and recorded messages start empty. Answers have to be queued before SaveAsPdf or Print
// is called, because the fake desktop replies at once from its lists. The saved PDF goes the whole
// way round, through a reader window and back to the input bytes.
class BackupDialogTest : public QObject {
    Q_OBJECT

    QTemporaryDir samples;
    // The letter is kept so that savedPdfReadsBack can compare what the window recovers with what
    // went in.
    QByteArray letter, archive;
    QString Sample(const char *name) const { return samples.filePath(name); }
    // A failed QVERIFY here marks the test as failed but returns only from this helper, so the
    // caller runs on. The bytes reach the disk when the QFile is destroyed at the end.
    static void Write(const QString &path, const QByteArray &bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that cannot be opened gives an empty array, so comparing with non-empty contents also
    // fails when the file is missing.
    static QByteArray Bytes(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase() {
        letter = QByteArray("A letter kept on paper.\n").repeated(40);
        // The fixed seed yields the same bytes on every run. Random bytes hardly compress, so
        // 150000 of them still need three parts, while the 960 repetitive bytes of the letter fit
        // one symbol.
        std::mt19937 random(6);
        for (int k = 0; k < 150000; ++k) archive.append(char(random()));
        Write(Sample("letter.txt"), letter);
        Write(Sample("archive.bin"), archive);
    }

    /* the caption fonts the sheets' drawing cached, so that a leak checker finds none */
    void cleanupTestCase() { sheets::ReleaseCaptionFonts(); }

    void previewShowsSymbolsAndSheets_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("summary");
        QTest::newRow("one symbol") << "letter.txt"
                                    << "1 symbol on 1 sheet";
        QTest::newRow("parts") << "archive.bin"
                               << "3 parts on 3 sheets";
    }
    void previewShowsSymbolsAndSheets() {
        QFETCH(QString, file);
        QFETCH(QString, summary);
        test::FakeDesktop desktop;
        BackupDialog dialog(desktop);
        QVERIFY(!dialog.saveButton()->isEnabled() && !dialog.printButton()->isEnabled());
        dialog.SetFile(Sample(file.toUtf8().constData()));
        QCOMPARE(dialog.summary()->text(), summary);
        QCOMPARE(dialog.preview()->count(), dialog.sheets().sheets());
        QCOMPARE(dialog.preview()->item(0)->text(), QString("Sheet 1 of %1").arg(dialog.sheets().sheets()));
        // The second argument is the width in pixels. A4 is 210 by 297 mm, so at 210 pixels one
        // pixel is one millimetre and the height must be 297, give or take one for rounding.
        const QImage sheet = dialog.sheets().Thumbnail(0, 210);
        QCOMPARE(sheet.width(), 210);
        QVERIFY(qAbs(sheet.height() - 297) <= 1); /* A4 */
        int dark = 0;
        // Counts the pixels darker than mid grey. More than 100 shows that something was drawn;
        // fewer than half of the roughly 62000 rules out a page that came out black or inverted.
        for (int y = 0; y < sheet.height(); ++y)
            for (int x = 0; x < sheet.width(); ++x) dark += qGray(sheet.pixel(x, y)) < 128;
        QVERIFY2(dark > 100 && dark < sheet.width() * sheet.height() / 2, qPrintable(QString::number(dark)));
        QVERIFY(dialog.saveButton()->isEnabled());
    }

    void letterPaperGivesLetterSheets() {
        test::FakeDesktop desktop;
        BackupDialog dialog(desktop);
        // Index 1 is Letter, 8.5 by 11 inches: 850 pixels across make 100 to the inch, hence the
        // height of 1100. Here the paper is chosen before the file; printChecksTheQueue changes it
        // afterwards.
        dialog.paper()->setCurrentIndex(1);
        dialog.SetFile(Sample("letter.txt"));
        const QImage sheet = dialog.sheets().Thumbnail(0, 850);
        QVERIFY2(qAbs(sheet.height() - 1100) <= 1, qPrintable(QString::number(sheet.height())));
    }

    void passwordIsAskedTwice() {
        test::FakeDesktop desktop;
        BackupDialog dialog(desktop);
        dialog.SetFile(Sample("letter.txt"));
        QVERIFY(!dialog.password()->isEnabled());
        dialog.encrypt()->setChecked(true);
        QVERIFY(dialog.password()->isEnabled() && dialog.repeat()->isEnabled());
        QCOMPARE(dialog.password()->echoMode(), QLineEdit::Password);
        QVERIFY(!dialog.saveButton()->isEnabled()); /* no password yet */
        QTest::keyClicks(dialog.password(), "kept");
        QTest::keyClicks(dialog.repeat(), "kepd");
        QCOMPARE(dialog.note()->text(), QString("The two passwords differ."));
        QVERIFY(!dialog.saveButton()->isEnabled() && !dialog.printButton()->isEnabled());
        // keyClicks adds to what the field holds, so without clearing it the text would become
        // "kepdkept" and still differ.
        dialog.repeat()->clear();
        QTest::keyClicks(dialog.repeat(), "kept");
        QVERIFY(dialog.saveButton()->isEnabled());
        QVERIFY(dialog.note()->text() != "The two passwords differ.");
    }

    /* The backup saved as a PDF and read back by the window, with its password. */
    void savedPdfReadsBack() {
        test::FakeDesktop desktop;
        BackupDialog dialog(desktop);
        dialog.SetFile(Sample("letter.txt"));
        dialog.encrypt()->setChecked(true);
        dialog.password()->setText("paper");
        dialog.repeat()->setText("paper");
        QTemporaryDir folder;
        // The answer has no extension on purpose: the file is looked for as letter-backup.pdf
        // below, so the dialog has to add the ending itself.
        desktop.saveAnswers << folder.filePath("letter-backup");
        dialog.SaveAsPdf();
        QCOMPARE(desktop.saveAsked.at(0).proposedName, QString("letter.txt.pdf"));
        const QString pdf = folder.filePath("letter-backup.pdf");
        QVERIFY(Bytes(pdf).startsWith("%PDF"));
        QVERIFY(dialog.note()->text().startsWith("Saved as " + pdf));

        Window w;
        // The window has a fake desktop of its own, separate from the dialog's, and so needs its
        // own password queued.
        w.desktop.passwords = {"paper"};
        w.Read(pdf);
        QCOMPARE(Bytes(w->documentPath()), letter);
        QCOMPARE(w.desktop.passwordsAsked.at(0).document, QString("letter.txt"));

        /* a second save asks before it replaces the PDF */
        desktop.saveAnswers << pdf;
        // The short old content shows whether the file was touched. No answer is set for the
        // replace question, so the fake desktop says No, and a chooser opened again finds its list
        // empty, which counts as cancelled.
        Write(pdf, "old");
        dialog.SaveAsPdf();
        QCOMPARE(desktop.messages, std::vector<int>{kMsgReplaceQuestion});
        QCOMPARE(Bytes(pdf), QByteArray("old"));
    }

    void windowOpensTheDialog() {
        Window w;
        // trigger() does not return while the modal dialog is open, so the check is queued first
        // and runs inside the dialog's event loop. Its reject() is what lets trigger() come back.
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<BackupDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QString("New Paper Backup"));
            dialog->reject();
        });
        w->action(kCmdNewBackup)->trigger();
    }

    /* Printing goes through the checks of `dotweave print`: a queue without A4 is not sent
     * an A4 backup, and a Letter one is printed. */
    void printChecksTheQueue() {
        if (const std::string why = test::PrivateCups::Unavailable(); !why.empty()) QSKIP(why.c_str());
        test::PrivateCups cups;
        std::string error;
        QVERIFY2(cups.Start(&error), error.c_str());
        QVERIFY2(cups.AddRasterQueue("letters", true, false, &error), error.c_str());
        // The environment is one line of NAME=value settings parted by spaces. section('=', 1)
        // takes all that follows the first equals sign, so A=b=c gives the name A and the value
        // b=c. HOME stays as the test's main set it.
        for (const QString &setting : QString::fromStdString(cups.Environment()).split(' ')) {
            const QString name = setting.section('=', 0, 0);
            if (name != "HOME") qputenv(name.toUtf8().constData(), setting.section('=', 1).toUtf8());
        }
        test::FakeDesktop desktop;
        BackupDialog dialog(desktop);
        dialog.printer()->setText("letters");
        dialog.SetFile(Sample("letter.txt"));
        dialog.Print();
        // The dialog starts on A4, which this queue does not offer, so the job must be refused
        // before anything reaches the server.
        QCOMPARE(desktop.messages, std::vector<int>{kMsgCannotPrint});
        QVERIFY2(desktop.messageTexts.first().contains("Nothing was sent to letters."),
                 qPrintable(desktop.messageTexts.first()));
        QVERIFY(cups.Captured("letters").empty());

        dialog.paper()->setCurrentIndex(1);
        dialog.Print();
        QVERIFY2(dialog.note()->text().startsWith("Job ") && dialog.note()->text().endsWith(" sent to letters."),
                 qPrintable(dialog.note()->text() + " " + desktop.messageTexts.join(" ")));
        // The note appears once the job is handed over, but the queue processes it in its own
        // time, so the captured output is polled for up to a minute.
        QTRY_VERIFY_WITH_TIMEOUT(!cups.Captured("letters").empty(), 60000);
    }
};

DOTWEAVE_APP_TEST_MAIN(BackupDialogTest)
#include "backup_dialog_test.moc"
