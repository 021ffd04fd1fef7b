/* A stack of pages holding several documents, read by the window: every document listed,
 * the whole ones kept and saved one by one, the others said as `dotweave decode` says them,
 * a blank page named; each working copy kept or let go on its own. */
#include "app/document_panel.h"
#include "app/scanned_file.h"
#include "app/texts.h"
#include "document/part.h"
#include "imaging/page_image.h"
#include "library/result_table.h"
#include "tests/app/app_test_main.h"
#include "tests/app/window_fixture.h"
#include "tests/readroad/symbol_file.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>

using namespace dw;
using namespace dw::app;
using test::Window;

class StackReadTest : public QObject {
    Q_OBJECT

    QTemporaryDir samples, saves;
    /* what each document holds */
    QByteArray key, contract, recovery, secret;
    QString Sample(const QString &name) const { return samples.filePath(name); }
    static QByteArray Bytes(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static std::vector<uint8_t> Vector(const QByteArray &bytes) { return {bytes.begin(), bytes.end()}; }
    /* The document's symbols as NAME-1.png, NAME-2.png, ... (NAME.png for one, compressed). */
    void WriteParts(const QString &name, const QByteArray &bytes, uint16_t count, const char *password = nullptr) {
        const std::vector<uint8_t> whole =
            test::PackedPayload(Vector(bytes), name.toStdString(), password, count == 1);
        const QString stem = QFileInfo(name).completeBaseName();
        if (count == 1) {
            QVERIFY(test::WriteSymbolFile(Sample(stem + ".png").toStdString(), whole));
            return;
        }
        std::vector<std::vector<uint8_t>> parts;
        QCOMPARE(SplitDocument(whole, count, &parts), 1);
        for (uint16_t k = 0; k < count; ++k)
            QVERIFY(test::WriteSymbolFile(Sample(QString("%1-%2.png").arg(stem).arg(k + 1)).toStdString(), parts[k]));
    }
    QStringList Pages(const QStringList &names) const {
        QStringList paths;
        for (const QString &name : names) paths << Sample(name);
        return paths;
    }
    /* The shuffled stack: recovery.txt has lost its second part. */
    QStringList Shuffled() const {
        return Pages({"contract-2.png", "recovery-3.png", "blank.png", "key.png", "recovery-1.png", "contract-1.png"});
    }
    static QStringList Rows(const Window &w) { return Window::Texts(w->documentList()); }
    /* Selects the row of the whole document whose name the row starts with. */
    static void Select(Window &w, const QString &name) {
        const QStringList rows = Rows(w);
        for (int row = 0; row < rows.size(); ++row)
            if (rows[row].startsWith(name + QString::fromUtf8(" \u00b7 "))) return w->documentList()->setCurrentRow(row);
        QFAIL(qPrintable("no row for " + name));
    }
    /* What `dotweave decode` says of the pages, run in the samples' folder on their names. */
    QStringList DecodeSays(const QStringList &names) const {
        QProcess decode;
        decode.setWorkingDirectory(samples.path());
        QTemporaryDir out;
        decode.start(DOTWEAVE_TOOL, QStringList{"decode"} << names << "-o" << out.path());
        if (!decode.waitForFinished(120000)) return {};
        return QString::fromUtf8(decode.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase() {
        key = QByteArray("a recovery key kept on paper\n").repeated(40);
        const std::vector<uint8_t> letter = test::LetterText(5000);
        contract = QByteArray(reinterpret_cast<const char *>(letter.data()), qsizetype(letter.size()));
        recovery = QByteArray("word list of the recovery sheet\n").repeated(250);
        secret = QByteArray("the password of the safe\n").repeated(30);
        WriteParts("key.txt", key, 1);
        WriteParts("contract.txt", contract, 2);
        WriteParts("recovery.txt", recovery, 3);
        WriteParts("secret.txt", secret, 1, "right");
        QImage blank(1200, 900, QImage::Format_Grayscale8);
        blank.fill(255);
        QVERIFY(blank.save(Sample("blank.png")));
    }

    /* Two listed whole and saved, the third with its missing part in the command's words,
     * the blank page named. */
    void aStackListsEveryDocument() {
        Window w;
        w->ReadFiles(Shuffled());
        QVERIFY(w.Finished());
        QVERIFY(w->documentList()->isVisible());
        const QStringList rows = Rows(w);
        QCOMPARE(rows.size(), 4);
        QVERIFY(rows[0].startsWith(QString::fromUtf8("contract.txt \u00b7 ")));
        QVERIFY(rows[2].startsWith(QString::fromUtf8("key.txt \u00b7 ")));
        const QStringList said = DecodeSays({"contract-2.png", "recovery-3.png", "blank.png", "key.png",
                                             "recovery-1.png", "contract-1.png"});
        QCOMPARE(rows[1], QString("recovery.txt: parts missing: 2 of 3; found on recovery-3.png, recovery-1.png; "
                                  "not written"));
        QVERIFY2(said.contains("dotweave decode: " + rows[1]), qPrintable(said.join('\n')));
        QVERIFY2(said.contains("dotweave decode: " + rows[3]), qPrintable(said.join('\n')));
        QVERIFY(rows[3].startsWith("blank.png: "));
        for (int row : {1, 3}) QCOMPARE(w->documentList()->item(row)->flags() & Qt::ItemIsSelectable, Qt::NoItemFlags);
        QCOMPARE(w->outcomeLabel()->text(), QString("2 of 3 documents written"));
        QVERIFY(w.Steps().contains("Found 3 documents"));
        QCOMPARE(w.Steps().filter(QRegularExpression("^Got back ")), QStringList({"Got back contract.txt", "Got back key.txt"}));
        QVERIFY(w.Enabled(kCmdSaveAs) && w.Enabled(kCmdDismiss));

        const std::pair<const char *, QByteArray *> whole[] = {{"contract.txt", &contract}, {"key.txt", &key}};
        for (const auto &[name, bytes] : whole) {
            Select(w, name);
            QCOMPARE(w->documentPanel()->name()->text(), QString(name));
            QCOMPARE(Bytes(w->documentPath()), *bytes);
            w.desktop.saveAnswers << saves.filePath(name);
            w->action(kCmdSaveAs)->trigger();
            QCOMPARE(w->savedPath(), saves.filePath(name));
            QCOMPARE(Bytes(saves.filePath(name)), *bytes);
            QCOMPARE(w.desktop.saveAsked.back().proposedName, QString(name));
        }
    }

    /* Two documents of one stored name keep it, each in a working copy of its own. */
    void twoOfOneNameKeepTheirName() {
        const QByteArray other = QByteArray("another key, on another sheet\n").repeated(40);
        QVERIFY(test::WriteSymbolFile(Sample("other-key.png").toStdString(),
                                      test::PackedPayload(Vector(other), "key.txt")));
        Window w;
        w->ReadFiles(Pages({"key.png", "other-key.png"}));
        QVERIFY(w.Finished());
        QCOMPARE(Rows(w).size(), 2);
        QVERIFY(w->outcomeLabel()->isHidden());
        QByteArrayList read;
        QStringList copies;
        for (int row : {0, 1}) {
            w->documentList()->setCurrentRow(row);
            QCOMPARE(QFileInfo(w->documentPath()).fileName(), QString("key.txt"));
            copies << w->documentPath();
            read << Bytes(w->documentPath());
        }
        QVERIFY(copies[0] != copies[1]);
        QCOMPARE(read, QByteArrayList({key, other}));
        QCOMPARE(w.Steps().count(text::kExpanded), 2); /* each document's unpacking is said */
    }

    /* The name of a document is in its last part: without it the row says so. */
    void aDocumentWithoutItsNameSaysSo() {
        Window w;
        w->ReadFiles(Pages({"recovery-1.png", "key.png", "recovery-2.png"}));
        QVERIFY(w.Finished());
        const QStringList rows = Rows(w);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0], QString("A document whose name is in a missing part: parts missing: 3 of 3; found on "
                                  "recovery-1.png, recovery-2.png; not written"));
        QCOMPARE(w->documentPanel()->name()->text(), QString("key.txt"));
    }

    /* Several files chosen in the Open dialog together, and the pages of one scan file,
     * are read as one stack. */
    void openedFilesAndScanPagesAreAStack() {
        Window w;
        w.OpenAndRead(Pages({"key.png", "contract-1.png", "contract-2.png"}).join('\n'));
        QCOMPARE(Rows(w).size(), 2);
        QVERIFY(w->outcomeLabel()->isHidden());
        QCOMPARE(w.Steps().first(), text::ReadingPages(text::Files(3)));

        ScannedFile scan(samples.path().toStdString());
        QVERIFY(scan.Create());
        for (const QString &png : Pages({"contract-2.png", "key.png", "contract-1.png"})) {
            PageImage page;
            std::string error;
            QVERIFY2(LoadPageImage(png.toStdString(), &page, &error), error.c_str());
            QVERIFY(scan.SavePage(page));
        }
        w.Read(QString::fromStdString(scan.path()));
        QCOMPARE(Rows(w).size(), 2);
        Select(w, "contract.txt");
        QCOMPARE(Bytes(w->documentPath()), contract);
        scan.Remove();
    }

    /* Files dropped together are one stack; the pages of one document missing a part say
     * so as the read of one does, without the list. */
    void droppedFilesAreAStack() {
        Window w;
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(Sample("key.png")), QUrl::fromLocalFile(Sample("contract-1.png")),
                      QUrl::fromLocalFile(Sample("contract-2.png"))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.window.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.window.get(), &drop);
        QVERIFY(w.Finished());
        QCOMPARE(Rows(w).size(), 2);

        w->ReadFiles(Pages({"recovery-3.png", "recovery-1.png"}));
        QVERIFY(w.Finished());
        QVERIFY(w->documentList()->isHidden());
        QCOMPARE(w->outcomeLabel()->text(), QString("Parts missing: 2 of 3; nothing written"));
        QCOMPARE(w.Lines().last(), QString("Parts of the document are missing"));
    }

    /* The password box names the document it asks for. */
    void thePasswordBoxNamesTheDocument() {
        Window w;
        w.desktop.passwords = {std::string("right")};
        w->ReadFiles(Pages({"key.png", "secret.png"}));
        QVERIFY(w.Finished());
        QCOMPARE(w.desktop.passwordsAsked.size(), size_t(1));
        QCOMPARE(w.desktop.passwordsAsked[0].document, QString("secret.txt"));
        Select(w, "secret.txt");
        QCOMPARE(Bytes(w->documentPath()), secret);

        Window cancelled; /* no password given: that document alone is not written */
        cancelled->ReadFiles(Pages({"key.png", "secret.png"}));
        QVERIFY(cancelled.Finished());
        QCOMPARE(Rows(cancelled).size(), 2);
        QVERIFY(Rows(cancelled)[1].startsWith("secret.txt: "));
        QCOMPARE(Rows(cancelled)[1], QString("secret.txt: %1; found on secret.png; not written")
                                         .arg(UnpackFailureText(DW_ERR_CANCELLED)));
        QCOMPARE(cancelled->outcomeLabel()->text(), QString("1 of 2 documents written"));
    }

    /* Each working copy is kept until it was saved or dismissed and the next read starts;
     * Quit asks of those neither saved nor dismissed. */
    void eachWorkingCopyIsKeptOnItsOwn() {
        Window w;
        w.desktop.passwords = {std::string("right")};
        w->ReadFiles(Pages({"key.png", "contract-1.png", "contract-2.png", "secret.png"}));
        QVERIFY(w.Finished());
        QCOMPARE(Rows(w).size(), 3);
        Select(w, "key.txt");
        const QString keyCopy = w->documentPath();
        w.desktop.saveAnswers << saves.filePath("kept-key.txt");
        w->action(kCmdSaveAs)->trigger();
        Select(w, "contract.txt");
        const QString contractCopy = w->documentPath();
        w->action(kCmdDismiss)->trigger();
        /* the next whole one is shown, the dismissed one's row is gone */
        QCOMPARE(w->documentPanel()->name()->text(), QString("key.txt"));
        QVERIFY(w->documentList()->item(1)->isHidden());
        Select(w, "secret.txt");
        const QString secretCopy = w->documentPath();

        QCloseEvent quit;
        QApplication::sendEvent(w.window.get(), &quit);
        QVERIFY(!quit.isAccepted());
        QCOMPARE(w.desktop.messageTexts.last(), text::QuitQuestion({"secret.txt"}));
        QVERIFY(QFile::exists(keyCopy) && QFile::exists(contractCopy));

        w.Read(Sample("blank.png"));
        QVERIFY(!QFile::exists(keyCopy));
        QVERIFY(!QFile::exists(contractCopy));
        QVERIFY(!QDir(QFileInfo(contractCopy).absolutePath()).exists());
        QCOMPARE(Bytes(secretCopy), secret);
        QVERIFY(w->documentList()->isHidden());

        w.desktop.answers[kMsgQuitQuestion] = MessageAnswer::kYes;
        QCloseEvent again;
        QApplication::sendEvent(w.window.get(), &again);
        QVERIFY(again.isAccepted());
        QVERIFY(!QFile::exists(secretCopy));
        QVERIFY(QDir(w->workingDirectory()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    /* Dismissing the last whole one leaves the others said; one document of several pages
     * is read as one, without the list. */
    void dismissingTheLastKeepsTheReport() {
        Window w;
        w->ReadFiles(Pages({"key.png", "recovery-1.png"}));
        QVERIFY(w.Finished());
        w->action(kCmdDismiss)->trigger();
        QVERIFY(w->documentPanel()->isHidden());
        QVERIFY(!w.Enabled(kCmdSaveAs));
        QVERIFY(w->documentList()->isVisible());
        QVERIFY(w->documentList()->item(1)->text().startsWith("A document whose name"));

        w->ReadFiles(Pages({"contract-2.png", "blank.png", "contract-1.png"}));
        QVERIFY(w.Finished());
        QVERIFY(w->documentList()->isHidden());
        QCOMPARE(w->documentPanel()->name()->text(), QString("contract.txt"));
        QCOMPARE(Bytes(w->documentPath()), contract);
        QVERIFY(w.Steps().contains(text::kPartsTogether));
    }
};

DOTWEAVE_APP_TEST_MAIN(StackReadTest)
#include "stack_read_test.moc"
