/* The reader program's window, driven as a person would through injected choosers,
 * prompts and message boxes: what is enabled, the status lines of a read, the output
 * entry, View, Save As, the report and the reset. */
#include "app/about_box.h"
#include "app/main_window.h"
#include "app/scanned_file.h"
#include "document/part.h"
#include "app/password_dialog.h"
#include "app/settings.h"
#include "readroad/string_table.h"
#include "tests/app/app_test_main.h"
#include "tests/app/fake_desktop.h"
#include "tests/readroad/symbol_file.h"

#include <QAction>
#include <QDir>
#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using namespace dw;
using namespace dw::app;

Q_DECLARE_METATYPE(std::vector<std::optional<std::string>>)

class MainWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir samples;
    QByteArray notes = QByteArray(1536, 'n');
    QString Sample(const char *name) const { return samples.filePath(name); }

    /* A window of its own for each test, with a fresh working directory. */
    struct Window {
        QTemporaryDir home;
        test::FakeDesktop desktop;
        std::unique_ptr<MainWindow> window;
        Window() {
            window = std::make_unique<MainWindow>(desktop, std::make_unique<Scanner>(), home.filePath("~lgtmrd"));
            window->show();
        }
        MainWindow *operator->() const { return window.get(); }
        QStringList Lines() const {
            QStringList lines;
            for (int i = 0; i < window->statusList()->count(); ++i) lines << window->statusList()->item(i)->text();
            return lines;
        }
        bool Enabled(Command c) const { return window->action(c)->isEnabled(); }
        void OpenAndRead(const QString &path) {
            desktop.openAnswers << path;
            window->action(kCmdOpenAndRead)->trigger();
        }
    };

    static void ClearSettings() { QSettings(QSettings::UserScope, "Vantorq", "Dot Weave").clear(); }

private slots:
    void initTestCase() {
        QVERIFY(samples.isValid());
        const std::vector<uint8_t> bytes(notes.begin(), notes.end());
        const auto write = [this](const char *name, const std::vector<uint8_t> &payload) {
            QVERIFY(test::WriteSymbolFile(Sample(name).toStdString(), payload));
        };
        write("notes.png", test::PackedPayload(bytes, "notes.txt"));
        write("secret.png", test::PackedPayload(test::LetterText(2000), "secret.txt", "right"));
        write("nosig.png", test::PayloadWithTrailer(test::LetterText(500), 0, 1, "nosig.txt"));
        write("setup.png", test::PackedPayload(test::LetterText(300), "SETUP.EXE"));
        QFile junk(Sample("notimage.png"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a picture at all");
    }
    void init() { ClearSettings(); }

    void startState() {
        Window w;
        QCOMPARE(w->windowTitle(), QString("Lumaglyph Reader"));
        for (Command c : {kCmdView, kCmdSaveAs, kCmdReport}) QVERIFY2(!w.Enabled(c), qPrintable(QString::number(c)));
        for (Command c : {kCmdOpenAndRead, kCmdScan, kCmdAbout, kCmdClose}) QVERIFY(w.Enabled(c));
        QCOMPARE(w->action(kCmdOpenAndRead)->text(), QString("&Open && Read..."));
        QCOMPARE(w->action(kCmdScan)->text(), QString("&Read From Scanner.."));
        const struct {
            Command command;
            const char *tip;
        } tips[] = {{kCmdOpenAndRead, "Open Lumetra Document and Read It"},
                    {kCmdScan, "Read Lumetra Document from Scanner"},
                    {kCmdView, "View Document"},
                    {kCmdSaveAs, "Save Document"},
                    {kCmdReport, "Lumetra Read Report"}};
        for (const auto &t : tips) QCOMPARE(w->button(t.command)->toolTip(), QString(t.tip));
        QCOMPARE(w->fileMenu()->title(), QString("&File"));
        QCOMPARE(w->documentMenu()->title(), QString("&Document"));
        const auto *toolbar = w->findChild<QToolBar *>("toolbar101");
        QVERIFY(toolbar);
        QCOMPARE(toolbar->actions().size(), 5);
        QCOMPARE(toolbar->actions().at(2), w->button(kCmdView));
        QVERIFY(!toolbar->widgetForAction(w->button(kCmdView))->isEnabled());
        QVERIFY(!toolbar->widgetForAction(w->button(kCmdReport))->isEnabled());
        QVERIFY(toolbar->widgetForAction(w->button(kCmdOpenAndRead))->isEnabled());
    }

    void openAndReadASymbol() {
        Window w;
        w.OpenAndRead(Sample("notes.png"));
        const QStringList lines = w.Lines();
        QVERIFY(lines.size() >= 7);
        QCOMPARE(lines.at(0), QString("Loading file : notes.png..."));
        QCOMPARE(lines.at(1), QString("Reading file : notes.png..."));
        QCOMPARE(lines.at(2), QString("Calculating characters per line..."));
        QVERIFY(lines.at(3).startsWith("Characters per Line:  "));
        QVERIFY(lines.at(4).startsWith("Threshold "));
        QVERIFY(lines.indexOf("Correction...") < lines.indexOf("End of correction"));
        QVERIFY(lines.indexOf("End of correction") < lines.indexOf("Decompressing 100 %"));
        QCOMPARE(lines.last(), QString("Result : OK "));
        QCOMPARE(w->statusList()->currentRow(), lines.size() - 1);

        QCOMPARE(w->outputList()->count(), 1);
        QCOMPARE(w->outputList()->item(0)->text(), QString("File: notes.txt\nSize: 1.512"));
        QFile document(QDir(w->workingDirectory()).filePath("notes.txt"));
        QVERIFY(document.open(QIODevice::ReadOnly));
        QCOMPARE(document.readAll(), notes);
        QCOMPARE(int(document.permissions() & 0x7777),
                 int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser));
        for (Command c : {kCmdView, kCmdSaveAs, kCmdReport}) QVERIFY(w.Enabled(c) && w->button(c)->isEnabled());

        /* the next Open & Read starts where this file was */
        QString remembered;
        QVERIFY(ReadSetting(kLastOpenDirectory, &remembered));
        QCOMPARE(remembered, samples.path() + "/");
        w.OpenAndRead({});
        QCOMPARE(w.desktop.openAsked.back().directory, samples.path() + "/");
        QCOMPARE(w.desktop.openAsked.front().directory, QString());
        QCOMPARE(w.desktop.openAsked.front().title, QString("Open File"));
        QCOMPARE(w.desktop.openAsked.front().filters,
                 QStringList({"All Files (*)", "BMP Files(*.bmp)", "PCX Files (*.pcx)", "TIFF Files (*.tif)"}));
    }

    void notAnImage() {
        Window w;
        w.OpenAndRead(Sample("notimage.png"));
        QCOMPARE(w.Lines(), QStringList({"Loading file : notimage.png...", "Wrong image type"}));
        QVERIFY(!w.Enabled(kCmdReport));
        QVERIFY(!w.Enabled(kCmdView));
        QCOMPARE(w->outputList()->count(), 0);
    }

    void compressedWithoutSignature() {
        Window w;
        w.OpenAndRead(Sample("nosig.png"));
        const QStringList lines = w.Lines();
        QCOMPARE(lines.at(1), QString("Reading file : nosig.png..."));
        QCOMPARE(
            lines.last(),
            QString(
                "Reading file : nosig.png...the document could not be decompressed (the symbol holds damaged data)"));
        QVERIFY(w.Enabled(kCmdReport));
        QVERIFY(!w.Enabled(kCmdSaveAs));
    }

    void encryptedDocument_data() {
        QTest::addColumn<std::vector<std::optional<std::string>>>("answers");
        QTest::addColumn<int>("wrongBoxes");
        QTest::addColumn<QString>("lastLine");
        QTest::addColumn<bool>("written");
        using A = std::vector<std::optional<std::string>>;
        QTest::newRow("wrong twice, then right") << A{"one", "two", "right"} << 2 << "Result : OK " << true;
        QTest::newRow("three wrong") << A{"one", "two", "three"} << 2 << "Password to decode data is wrong" << false;
        QTest::newRow("cancelled") << A{std::nullopt} << 0 << "Reading aborted by callback function" << false;
        QTest::newRow("wrong, then cancelled")
            << A{"one", std::nullopt} << 1 << "Reading aborted by callback function" << false;
    }
    void encryptedDocument() {
        QFETCH(std::vector<std::optional<std::string>>, answers);
        QFETCH(int, wrongBoxes);
        QFETCH(QString, lastLine);
        QFETCH(bool, written);
        Window w;
        w.desktop.passwords = answers;
        bool heldOff = true;
        w.desktop.duringPrompt = [&] {
            /* a read is in progress: no second read, no reset, no closing */
            heldOff = heldOff && w->busy() && !w.Enabled(kCmdOpenAndRead) && !w.Enabled(kCmdScan) &&
                      !w.Enabled(kCmdClose) && !w->close();
        };
        w.OpenAndRead(Sample("secret.png"));
        QVERIFY(heldOff);
        QCOMPARE(w.desktop.messages, std::vector<int>(size_t(wrongBoxes), kStrWrongPassword));
        QCOMPARE(w.Lines().last(), lastLine);
        QCOMPARE(QFile::exists(QDir(w->workingDirectory()).filePath("secret.txt")), written);
        QCOMPARE(w.Enabled(kCmdView), written);
        QVERIFY(w.Enabled(kCmdReport));
        if (written) QVERIFY(w.Lines().contains("Decrypting 100 %"));
        QVERIFY(!w->busy());
        QVERIFY(w.Enabled(kCmdClose));
    }

    void saveAsRemembersItsDirectory() {
        Window w;
        w.OpenAndRead(Sample("notes.png"));
        QTemporaryDir first, second;
        w.desktop.saveAnswers << first.filePath("copy.txt") << second.filePath("notes.txt");
        w->action(kCmdSaveAs)->trigger();
        QCOMPARE(w.desktop.saveAsked.at(0).proposedName, QString("notes.txt"));
        QCOMPARE(w.desktop.saveAsked.at(0).title, QString("Save File"));
        QCOMPARE(w.desktop.saveAsked.at(0).directory, QString());
        QCOMPARE(w.desktop.saveAsked.at(0).filters, QStringList({"All Files (*)"}));
        QFile copy(first.filePath("copy.txt"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), notes);

        /* an existing file is replaced */
        QFile old(second.filePath("notes.txt"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        w->action(kCmdSaveAs)->trigger();
        QCOMPARE(w.desktop.saveAsked.at(1).directory, first.path() + "/");
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), notes);
        w->action(kCmdSaveAs)->trigger();
        QCOMPARE(w.desktop.saveAsked.at(2).directory, second.path() + "/");
        QVERIFY(w.desktop.messages.empty());
    }

    void saveAsFailureSaysWhere() {
        Window w;
        w.OpenAndRead(Sample("notes.png"));
        const QString target = "/proc/no-such-place/notes.txt";
        w.desktop.saveAnswers << target;
        w->action(kCmdSaveAs)->trigger();
        QCOMPARE(w.desktop.messages, std::vector<int>{kStrCannotSave});
        QCOMPARE(w.desktop.messageTexts.last(),
                 "Cannot save file " + target + ".\n\nPlease check selected disk and directory.");
    }

    void reportHoldsTheStatusLines() {
        Window w;
        w.OpenAndRead(Sample("notes.png"));
        w->action(kCmdReport)->trigger();
        const QString report = QDir(w->workingDirectory()).filePath("lgrread.txt");
        QCOMPARE(w.desktop.opened, QStringList{report});
        QFile file(report);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), (w.Lines().join("\r\n") + "\r\n").toUtf8());
    }

    void resetDeletesThePreviousRead() {
        Window w;
        w.OpenAndRead(Sample("notes.png"));
        w->action(kCmdReport)->trigger();
        const QDir work(w->workingDirectory());
        QVERIFY(work.exists("notes.txt") && work.exists("lgrread.txt"));
        w.OpenAndRead({}); /* the file dialog is cancelled */
        QVERIFY(!work.exists("notes.txt"));
        QVERIFY(!work.exists("lgrread.txt"));
        QCOMPARE(w->statusList()->count(), 0);
        QCOMPARE(w->outputList()->count(), 0);
        for (Command c : {kCmdView, kCmdSaveAs, kCmdReport}) QVERIFY(!w.Enabled(c));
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
        w.OpenAndRead(Sample("setup.png"));
        QCOMPARE(w.Lines().last(), QString("Result : OK "));
        w.desktop.executableAnswer = MessageAnswer(answer);
        w->action(kCmdView)->trigger();
        QCOMPARE(w.desktop.messages, std::vector<int>{kStrExecutableQuestion});
        QCOMPARE(w.desktop.opened.size(), opened ? 1 : 0);
    }

    void viewAndDoubleClickOpenTheDocument() {
        Window w;
        w.OpenAndRead(Sample("notes.png"));
        w->action(kCmdView)->trigger();
        emit w->outputList()->itemDoubleClicked(w->outputList()->item(0));
        const QString path = QDir(w->workingDirectory()).filePath("notes.txt");
        QCOMPARE(w.desktop.opened, QStringList({path, path}));
        QVERIFY(w.desktop.messages.empty());
    }

    /* A document feeder's scan of three parts, in the file a scan goes into, out of order:
     * every page is read and the parts are put together. */
    void everyPageOfAScanIsRead() {
        const std::vector<uint8_t> document = test::LetterText(9000);
        std::vector<std::vector<uint8_t>> parts;
        QCOMPARE(SplitDocument(test::PackedPayload(document, "letter.txt", nullptr, false), 3, &parts), 1);
        ScannedFile scan(samples.path().toStdString());
        QVERIFY(scan.Create());
        for (int k : {2, 0, 1}) {
            const std::string png = Sample("part.png").toStdString();
            QVERIFY(test::WriteSymbolFile(png, parts[size_t(k)]));
            PageImage page;
            std::string error;
            QVERIFY2(LoadPageImage(png, &page, &error), error.c_str());
            QVERIFY(scan.SavePage(page));
        }
        Window w;
        w->ReadFile(QString::fromStdString(scan.path()));
        const QString name = QFileInfo(QString::fromStdString(scan.path())).fileName();
        QVERIFY(w.Lines().contains("Loading file : " + name + ", page 3 of 3..."));
        QCOMPARE(w.Lines().last(), QString("Result : OK "));
        QCOMPARE(w->outputList()->count(), 1);
        QFile written(QDir(w->workingDirectory()).filePath("letter.txt"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        QCOMPARE(std::vector<uint8_t>(bytes.begin(), bytes.end()), document);
        scan.Remove();
    }

    void fileGivenOrDroppedIsRead() {
        Window w;
        w->ReadFile(Sample("notes.png"));
        QCOMPARE(w.Lines().last(), QString("Result : OK "));
        QVERIFY(w.desktop.openAsked.empty());

        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(Sample("notimage.png"))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.window.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.window.get(), &drop);
        QCOMPARE(w.Lines(), QStringList({"Loading file : notimage.png...", "Wrong image type"}));
    }

    void passwordDialogIsMaskedAndShort() {
        PasswordDialog dialog;
        QCOMPARE(dialog.windowTitle(), QString("Enter Password"));
        QCOMPARE(dialog.field()->echoMode(), QLineEdit::Password);
        QTest::keyClicks(dialog.field(), QString(70, 'p'));
        QCOMPARE(dialog.field()->text().size(), 63);
        std::string password;
        dialog.TakePassword(&password);
        QCOMPARE(password, std::string(63, 'p'));
        QVERIFY(dialog.field()->text().isEmpty());
    }

    void aboutBoxClosesWithEnter() {
        AboutBox box;
        QCOMPARE(box.windowTitle(), QString("About Lumaglyph Reader"));
        QStringList texts;
        for (const QLabel *label : box.findChildren<QLabel *>()) texts << label->text();
        QVERIFY(texts.contains("Lumaglyph Reader"));
        QVERIFY(texts.contains("Vertion 2.6"));
        QVERIFY(box.findChildren<QAbstractButton *>().isEmpty());
        box.show();
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(box.result(), int(QDialog::Accepted));
        QVERIFY(!box.isVisible());
    }

    void windowAfterAReadAsAPicture() {
        Window w;
        w.OpenAndRead(Sample("notes.png"));
        QTest::qWait(50);
        const QImage picture = w->grab().toImage();
        QVERIFY(!picture.isNull());
        QVERIFY(picture.width() >= w->width());
        QDir().mkpath(DOTWEAVE_ARTIFACT_DIR);
        const QString path = QDir(DOTWEAVE_ARTIFACT_DIR).filePath("main-window.png");
        QVERIFY(picture.save(path));
        QVERIFY(QImage(path).size() == picture.size());
    }
};

DOTWEAVE_APP_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
