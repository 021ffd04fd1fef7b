/* Where the document read goes: Save As into the Documents folder by default, never over
 * a file without asking, decrypted copies private; the working copy kept until it was
 * saved or dismissed and the next read begins, or the program closes. */
#include "app/saved_copy.h"
#include "app/settings.h"
#include "tests/app/app_test_main.h"
#include "tests/app/window_fixture.h"
#include "tests/readroad/symbol_file.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

using namespace dw;
using namespace dw::app;
using test::Window;

// Reads one plain and one encrypted symbol in real windows, then looks at the disk: contents,
// permission bits, and whether working copies still exist. initTestCase draws the symbols once,
// and init empties the settings before each test so that nothing remembered carries over. Answers
// for choosers, passwords and questions are queued on the fake desktop before a command is
// triggered, since it replies at once; what it recorded is checked afterwards. A question without
// a queued answer gets No, which several tests rely on.
class DocumentKeepingTest : public QObject {
    Q_OBJECT

    QTemporaryDir samples;
    QByteArray notes = QByteArray(1536, 'n');
    QString Sample(const char *name) const { return samples.filePath(name); }
    // An unreadable or missing file comes back empty, so a comparison with real contents fails for
    // it too.
    static QByteArray Bytes(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Uses lstat, so a link is judged by itself and not by what it points to. The mask drops the
    // file type and keeps the permission bits; -1 marks a path that does not exist and equals no
    // real mode.
    static int Mode(const QString &path) {
        struct stat s;
        return lstat(QFile::encodeName(path).constData(), &s) == 0 ? int(s.st_mode & 07777) : -1;
    }
    static void Write(const QString &path, const QByteArray &bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private slots:
    void initTestCase() {
        // Both symbols carry the same bytes, so one comparison with notes serves the plain and the
        // decrypted document alike. The extra argument for secret.png is its password.
        const std::vector<uint8_t> bytes(notes.begin(), notes.end());
        QVERIFY(test::WriteSymbolFile(Sample("notes.png").toStdString(), test::PackedPayload(bytes, "notes.txt")));
        QVERIFY(test::WriteSymbolFile(Sample("secret.png").toStdString(),
                                      test::PackedPayload(bytes, "secret.txt", "right")));
    }
    // Runs before every test and every data row. The two names must match those the test main
    // gives the application, or a different settings file would be cleared.
    void init() { QSettings(QSettings::UserScope, "Vantorq", "Dot Weave").clear(); }

    void saveAsOffersTheDocumentsFolder() {
        Window w;
        w.Read(Sample("notes.png"));
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Guards the rest of the test: were HOME not redirected, the save below would land in the
        // real Documents folder.
        QVERIFY(documents.startsWith(QDir::homePath())); /* the test's own home */
        w.desktop.saveAnswers << QDir(documents).filePath("notes.txt");
        w->action(kCmdSaveAs)->trigger();
        QCOMPARE(w.desktop.saveAsked.at(0).directory, documents);
        QCOMPARE(w.desktop.saveAsked.at(0).proposedName, QString("notes.txt"));
        QCOMPARE(w.desktop.saveAsked.at(0).title, QString("Save the Document"));
        QCOMPARE(Bytes(QDir(documents).filePath("notes.txt")), notes);
        QCOMPARE(w->savedPath(), QDir(documents).filePath("notes.txt"));
        QCOMPARE(w->documentPanel()->where()->text(), QString("Saved as:"));
        QCOMPARE(w->documentPanel()->path()->text(), w->savedPath());
        QCOMPARE(w.Steps().last(), "Saved as " + w->savedPath());
        QVERIFY(w.desktop.messages.empty());
        // The temporary home is shared by all tests of this program, so a file left here would
        // make a later save under this name ask about replacing it.
        QFile::remove(QDir(documents).filePath("notes.txt"));
    }

    void saveAsRemembersItsDirectory() {
        Window w;
        w.Read(Sample("notes.png"));
        QTemporaryDir first, second;
        // Each chooser takes one answer. The third Save As finds the list empty and is cancelled,
        // yet the directory it was offered is still recorded, and that is what the last check
        // needs.
        w.desktop.saveAnswers << first.filePath("copy.txt") << second.filePath("notes.txt");
        w->action(kCmdSaveAs)->trigger();
        QCOMPARE(Bytes(first.filePath("copy.txt")), notes);
        w->action(kCmdSaveAs)->trigger();
        QCOMPARE(w.desktop.saveAsked.at(1).directory, first.path() + "/");
        w->action(kCmdSaveAs)->trigger();
        QCOMPARE(w.desktop.saveAsked.at(2).directory, second.path() + "/");
    }

    /* An existing file is replaced only when the person says so; No asks for another name. */
    void neverOverwritesWithoutAsking() {
        Window w;
        w.Read(Sample("notes.png"));
        QTemporaryDir folder;
        const QString existing = folder.filePath("notes.txt"), other = folder.filePath("other.txt");
        Write(existing, "old");
        // A single Save As uses both answers: the first names an existing file, the question gets
        // the default No, and the chooser opens again for the second name.
        w.desktop.saveAnswers << existing << other;
        w->action(kCmdSaveAs)->trigger();
        QCOMPARE(w.desktop.messages, std::vector<int>{kMsgReplaceQuestion});
        QCOMPARE(w.desktop.messageTexts.first(), existing + " already exists. Replace it?");
        QCOMPARE(Bytes(existing), QByteArray("old"));
        QCOMPARE(w.desktop.saveAsked.size(), size_t(2));
        // After a No the chooser starts in the folder of the refused name, so the person does not
        // have to find it again.
        QCOMPARE(w.desktop.saveAsked.at(1).directory, folder.path());
        QCOMPARE(Bytes(other), notes);

        w.desktop.answers[kMsgReplaceQuestion] = MessageAnswer::kYes;
        w.desktop.saveAnswers << existing;
        w->action(kCmdSaveAs)->trigger();
        QCOMPARE(Bytes(existing), notes);
    }

    void decryptedCopiesArePrivate_data() {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<bool>("decrypted");
        QTest::newRow("decrypted") << "secret.png" << true;
        QTest::newRow("plain") << "notes.png" << false;
    }
    void decryptedCopiesArePrivate() {
        QFETCH(QString, sample);
        QFETCH(bool, decrypted);
        Window w;
        // The password is queued for both rows; the plain document simply never asks for it.
        w.desktop.passwords = {"right"};
        w.Read(Sample(sample.toUtf8().constData()));
        QTemporaryDir folder;
        const QString target = folder.filePath("kept.txt");
        w.desktop.saveAnswers << target;
        // umask returns the previous mask, which is put back right after the save. With 022 an
        // ordinary new file gets 0666 less 022, that is 0644, whatever mask the tests were started
        // with; the decrypted one must be 0600 regardless.
        const mode_t mask = umask(022);
        w->action(kCmdSaveAs)->trigger();
        umask(mask);
        QCOMPARE(Bytes(target), notes);
        QCOMPARE(Mode(target), decrypted ? 0600 : 0644);
    }

    void saveAsFailureSaysWhere() {
        Window w;
        w.Read(Sample("notes.png"));
        // Nothing can be created under /proc, even by root, so this save fails no matter who runs
        // the test.
        const QString target = "/proc/no-such-place/notes.txt";
        w.desktop.saveAnswers << target;
        w->action(kCmdSaveAs)->trigger();
        QCOMPARE(w.desktop.messages, std::vector<int>{kMsgCannotSave});
        QVERIFY2(w.desktop.messageTexts.last().startsWith("Could not save " + target + ": "),
                 qPrintable(w.desktop.messageTexts.last()));
        // A failed save must not count as saved, or the working copy could later be dropped
        // without a question.
        QVERIFY(w->savedPath().isEmpty());
    }

    void saveCopyReplacesALinkWithoutFollowingIt() {
        QTemporaryDir folder;
        Write(folder.filePath("source"), "bytes");
        Write(folder.filePath("elsewhere"), "untouched");
        QVERIFY(QFile::link(folder.filePath("elsewhere"), folder.filePath("link")));
        QString reason;
        // The link itself counts as an existing file, so without leave to replace, the fourth
        // argument, the copy is refused.
        QCOMPARE(SaveCopy(folder.filePath("source"), folder.filePath("link"), true, false, &reason),
                 SaveOutcome::kExists);
        QCOMPARE(SaveCopy(folder.filePath("source"), folder.filePath("link"), true, true, &reason),
                 SaveOutcome::kSaved);
        QCOMPARE(Bytes(folder.filePath("elsewhere")), QByteArray("untouched"));
        QCOMPARE(Bytes(folder.filePath("link")), QByteArray("bytes"));
        // The name now holds a regular file. Writing through the link would have changed
        // "elsewhere" and left the link in place.
        QVERIFY(!QFileInfo(folder.filePath("link")).isSymLink());
    }

    /* Read a contract, then a key: the contract is still there until it was saved or dismissed. */
    void workingCopyIsKeptUntilSavedOrDismissed_data() {
        QTest::addColumn<int>("keep"); /* 0 nothing, 1 Save As, 2 Dismiss */
        QTest::newRow("neither") << 0;
        QTest::newRow("saved") << 1;
        QTest::newRow("dismissed") << 2;
    }
    void workingCopyIsKeptUntilSavedOrDismissed() {
        QFETCH(int, keep);
        Window w;
        w.Read(Sample("notes.png"));
        const QString first = w->documentPath();
        QTemporaryDir folder;
        // The comma keeps both actions under the if: the answer is queued first, then the command
        // that uses it is triggered.
        if (keep == 1) w.desktop.saveAnswers << folder.filePath("notes.txt"), w->action(kCmdSaveAs)->trigger();
        if (keep == 2) {
            w->action(kCmdDismiss)->trigger();
            QVERIFY(!w->documentPanel()->isVisible());
            QVERIFY(w->dropHint()->isVisible());
            QVERIFY(!w.Enabled(kCmdSaveAs) && !w.Enabled(kCmdView));
        }
        QVERIFY(QFile::exists(first)); /* dismissing or saving deletes nothing yet */
        w.Read(Sample("notes.png"));
        // Both reads recover a document of the same name, so each needs a path of its own or the
        // second would overwrite the first.
        QVERIFY(w->documentPath() != first);
        QCOMPARE(Bytes(w->documentPath()), notes);
        // The next read is the moment of clearing up. A copy that was saved or dismissed goes
        // then, while one that was neither, keep being 0, has to survive.
        QCOMPARE(QFile::exists(first), keep == 0);
    }

    void quitAsksForAnUnsavedDocument_data() {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("unsaved, stay") << false << int(MessageAnswer::kNo) << false;
        QTest::newRow("unsaved, quit") << false << int(MessageAnswer::kYes) << true;
        // The answer is No here on purpose: if the question were asked after all, the window would
        // stay open and the row would fail.
        QTest::newRow("saved") << true << int(MessageAnswer::kNo) << true;
    }
    void quitAsksForAnUnsavedDocument() {
        QFETCH(bool, saved);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        Window w;
        w.Read(Sample("notes.png"));
        const QString copy = w->documentPath();
        QTemporaryDir folder;
        if (saved) w.desktop.saveAnswers << folder.filePath("notes.txt"), w->action(kCmdSaveAs)->trigger();
        w.desktop.answers[kMsgQuitQuestion] = MessageAnswer(answer);
        w->action(kCmdClose)->trigger();
        QCOMPARE(w.desktop.messages, saved ? std::vector<int>{} : std::vector<int>{kMsgQuitQuestion});
        if (!saved)
            QCOMPARE(w.desktop.messageTexts.first(),
                     QString("notes.txt has not been saved. Quit and delete its working copy?"));
        QCOMPARE(!w->isVisible(), closed);
        /* closing leaves nothing of the reads behind */
        QCOMPARE(QFile::exists(copy), !closed);
        // Closing hides the window but the object lives on in w, so its working directory can
        // still be asked for. Nothing may be left in it, not even the folder made for the read.
        if (closed) QVERIFY(QDir(w->workingDirectory()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    /* Decrypted documents must not land where others can look: a working directory that
     * is a link, or open to others, is refused or narrowed before anything is read. */
    void workingDirectoryIsPrivate() {
        QTemporaryDir home, elsewhere;
        test::FakeDesktop desktop;
        QVERIFY(QFile::link(elsewhere.path(), home.filePath("~lgtmrd")));
        MainWindow linked(desktop, std::make_unique<Scanner>(), home.filePath("~lgtmrd"));
        linked.ReadFile(Sample("notes.png"));
        // The refusal happens within ReadFile itself, so no waiting is needed before the label is
        // checked.
        QVERIFY(!linked.busy());
        QVERIFY2(linked.outcomeLabel()->text().startsWith("Nothing was read: the working folder " +
                                                          home.filePath("~lgtmrd") + " cannot be used ("),
                 qPrintable(linked.outcomeLabel()->text()));
        // Shows that the link was not followed: nothing was written into the folder behind it.
        QVERIFY(QDir(elsewhere.path()).isEmpty());

        QVERIFY(QDir().mkdir(home.filePath("open")));
        // Qt keeps owner, user, group and other in one hexadecimal digit each, so 0x7777 opens the
        // folder fully to everyone.
        QVERIFY(QFile::setPermissions(home.filePath("open"), QFile::Permissions(0x7777)));
        MainWindow open(desktop, std::make_unique<Scanner>(), home.filePath("open"));
        open.ReadFile(Sample("notes.png"));
        QTRY_VERIFY_WITH_TIMEOUT(!open.busy(), 60000);
        QCOMPARE(Bytes(open.documentPath()), notes);
        // A real folder that is too open is used after being narrowed, unlike the link above,
        // which is refused. The folder made for the single read inside it is private as well.
        QCOMPARE(Mode(home.filePath("open")), 0700);
        QCOMPARE(Mode(QFileInfo(open.documentPath()).absolutePath()), 0700);
    }

    /* Read a contract, then a key, and save only the key: quitting still asks for the contract. */
    void quitNamesEveryUnsavedDocument() {
        Window w;
        w.Read(Sample("notes.png"));
        const QString contract = w->documentPath();
        // The password is for the second read only. Three documents are then held: notes.txt,
        // secret.txt and notes.txt again.
        w.desktop.passwords = {"right"};
        w.Read(Sample("secret.png"));
        w.Read(Sample("notes.png"));
        QTemporaryDir folder;
        // Save As applies to the document read last, so the first notes.txt stays unsaved although
        // a document of that name has been saved.
        w.desktop.saveAnswers << folder.filePath("kept.txt");
        w->action(kCmdSaveAs)->trigger();
        w->action(kCmdClose)->trigger();
        QCOMPARE(w.desktop.messageTexts.last(),
                 QString("notes.txt and secret.txt have not been saved. Quit and delete their working copies?"));
        // The question got the default No, so the window stays open and the first working copy is
        // kept.
        QVERIFY(w->isVisible() && QFile::exists(contract));
    }
};

DOTWEAVE_APP_TEST_MAIN(DocumentKeepingTest)
#include "document_keeping_test.moc"
