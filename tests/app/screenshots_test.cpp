/* Pictures of the program as a person sees it, kept in the build's artifacts: the empty
 * window, after a read, a failure, the password box and the backup dialog, each a grab of
 * the whole screen (run on a 1280 × 800 X display, at the scale factor the environment
 * gives). Each picture is checked to show the window, not an empty screen. */
#include "app/backup_dialog.h"
#include "app/password_dialog.h"
#include "document/part.h"
#include "tests/app/app_test_main.h"
#include "tests/app/window_fixture.h"
#include "tests/readroad/symbol_file.h"

#include <QFile>
#include <QScreen>
#include <QToolButton>

using namespace dw;
using namespace dw::app;
using test::Window;

class ScreenshotsTest : public QObject {
    Q_OBJECT

    QTemporaryDir samples, home;
    QString Sample(const char *name) const { return samples.filePath(name); }

    /* Grabs the screen into artifacts/NAME-xSCALE.png; the picture must hold more than the
     * screen's black. */
    static void Keep(const QString &name) {
        QTest::qWait(300);
        QScreen *screen = QGuiApplication::primaryScreen();
        const QImage picture = screen->grabWindow(0).toImage();
        QVERIFY(!picture.isNull());
        int lit = 0;
        for (int y = 0; y < picture.height(); y += 8)
            for (int x = 0; x < picture.width(); x += 8) lit += qGray(picture.pixel(x, y)) > 64;
        QVERIFY2(lit > 200, qPrintable(name));
        QDir().mkpath(DOTWEAVE_ARTIFACT_DIR);
        const QString scale = qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR") ? "1" : qgetenv("QT_SCALE_FACTOR");
        const QString path = QDir(DOTWEAVE_ARTIFACT_DIR).filePath(name + "-x" + scale + ".png");
        QVERIFY(picture.save(path));
        QCOMPARE(QImage(path).size(), picture.size());
    }
    static void Place(QWidget *window) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        window->resize(screen.width() * 7 / 8, screen.height() * 7 / 8);
        window->move(screen.width() / 16, screen.height() / 16);
    }

private slots:
    void initTestCase() {
        QVERIFY(test::WriteSymbolFile(Sample("contract.png").toStdString(),
                                      test::PackedPayload(test::LetterText(30000), "contract.txt")));
        QImage blank(1200, 900, QImage::Format_Grayscale8);
        blank.fill(255);
        QVERIFY(blank.save(Sample("blank.png")));
        QVERIFY(test::WriteSymbolFile(Sample("secret.png").toStdString(),
                                      test::PackedPayload(test::LetterText(3000), "secret.txt", "right")));
        QFile letter(Sample("letter.txt"));
        QVERIFY(letter.open(QIODevice::WriteOnly));
        letter.write(QByteArray("A letter kept on paper.\n").repeated(2000));
    }

    void windowStates() {
        Window w;
        Place(w.window.get());
        Keep("empty-window");
        w.Read(Sample("contract.png"));
        Keep("after-a-read");
        w->detailsButton()->click();
        Keep("after-a-read-details");
        w.Read(Sample("blank.png"));
        Keep("a-failure");
        PasswordDialog password(PasswordRequest{"contract.txt", 2, 3, true}, w.window.get());
        password.show();
        Keep("password-box");
    }

    /* A stack of three documents shuffled with a blank page, one of them missing a part. */
    void stackOfDocuments() {
        std::vector<std::vector<uint8_t>> contract, recovery;
        QCOMPARE(SplitDocument(test::PackedPayload(test::LetterText(6000), "contract.txt", nullptr, false), 2,
                               &contract), 1);
        QCOMPARE(SplitDocument(test::PackedPayload(test::LetterText(9000), "recovery-sheet.txt", nullptr, false), 3,
                               &recovery), 1);
        const std::pair<const char *, const std::vector<uint8_t> *> pages[] = {
            {"contract-2.png", &contract[1]}, {"recovery-3.png", &recovery[2]}, {"recovery-1.png", &recovery[0]},
            {"contract-1.png", &contract[0]}};
        QStringList files;
        for (const auto &[name, payload] : pages) {
            QVERIFY(test::WriteSymbolFile(Sample(name).toStdString(), *payload));
            files << Sample(name);
        }
        QVERIFY(test::WriteSymbolFile(Sample("key.png").toStdString(),
                                      test::PackedPayload(test::LetterText(2000), "recovery-key.txt")));
        files.insert(2, Sample("blank.png"));
        files.insert(3, Sample("key.png"));
        Window w;
        Place(w.window.get());
        w->ReadFiles(files);
        QVERIFY(w.Finished());
        QCOMPARE(w->documentList()->count(), 4);
        Keep("stack-of-documents");
    }

    /* The password box of a read, as the desktop's dialogs show it. */
    void passwordOfARead() {
        QtDesktop desktop;
        MainWindow window(desktop, std::make_unique<Scanner>(), home.filePath("~lgtmrd"));
        Place(&window);
        window.show();
        window.ReadFile(Sample("secret.png"));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<PasswordDialog *>(QApplication::activeModalWidget()), 60000);
        Keep("password-of-a-read");
        QApplication::activeModalWidget()->close();
        QTRY_VERIFY_WITH_TIMEOUT(!window.busy(), 60000);
    }

    void backupDialog() {
        test::FakeDesktop desktop;
        BackupDialog dialog(desktop);
        Place(&dialog);
        dialog.SetFile(Sample("letter.txt"));
        dialog.show();
        Keep("backup-dialog");
    }
};

DOTWEAVE_APP_TEST_MAIN(ScreenshotsTest)
#include "screenshots_test.moc"
