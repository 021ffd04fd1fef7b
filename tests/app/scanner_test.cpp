/* Read From Scanner with SANE under a configuration of the test's own: the test backend
 * (two devices, a document feeder) and the pnm backend, whose "filename" option names the
 * page it delivers (here a symbol scanned by the channel) and which can fail on request. */
#include "app/main_window.h"
#include "readroad/string_table.h"
#include "tests/app/app_test_main.h"
#include "tests/app/fake_desktop.h"
#include "tests/readroad/symbol_file.h"

#include <Magick++.h>

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QTemporaryDir>

#include <list>
#include <memory>

using namespace dw;
using namespace dw::app;

// Drives scans from the menu commands through SANE's software devices to the finished read, and
// checks what is left on disk and in the window. A test first writes the SANE configuration with
// Configure and then creates its Window, whose new Scanner picks that configuration up. Choose
// selects a device, the scanner settings name the page or the failure, and kCmdScan starts the
// work, which Finished waits out. The page and the letter inside it are made once and shared by
// the tests.
class ScannerTest : public QObject {
    Q_OBJECT

    QTemporaryDir samples;
    // Kept for the whole run because it is used twice: packed into the page at the start, and
    // compared byte for byte with the document read back.
    std::vector<uint8_t> letter = test::LetterText(2500);

    /* SANE takes the folder of its configuration once per process and reads the files
     * in it whenever it starts, which each window's scanner does. */
    void Configure(const QString &backends, int testDevices) {
        const QString dir = samples.filePath("sane");
        QDir().mkpath(dir);
        qputenv("SANE_CONFIG_DIR", dir.toUtf8());
        QFile dll(dir + "/dll.conf"), test(dir + "/test.conf");
        // Opening for writing empties files left by an earlier test, so no backend or device count
        // carries over. Both files are closed, and so written out, when the function returns,
        // before a window can be made.
        QVERIFY(dll.open(QIODevice::WriteOnly) && test.open(QIODevice::WriteOnly));
        dll.write(backends.toUtf8());
        test.write("number_of_devices " + QByteArray::number(testDevices) + "\n");
    }

    // The order of the members matters: the window is declared last and so destroyed first, while
    // the desktop it was given and its home folder still exist. Tests change the desktop's answers
    // after construction and the window sees them.
    struct Window {
        QTemporaryDir home;
        test::FakeDesktop desktop;
        std::unique_ptr<MainWindow> window;
        Window() {
            window = std::make_unique<MainWindow>(desktop, std::make_unique<Scanner>(), home.filePath("~lgtmrd"));
        }
        MainWindow *operator->() const { return window.get(); }
        bool SelectSourceEnabled() {
            // Announces the menu as if it were being opened, so the state read next is the one a
            // person would see.
            emit window->fileMenu()->aboutToShow();
            return window->action(kCmdSelectSource)->isEnabled();
        }
        /* Chooses the source whose description names the device. */
        void Choose(const QString &device) {
            // The command runs twice. The first run, answered with -1, serves to collect the
            // descriptions on offer; the loop then finds the index of the one ending in the device
            // name, such as "(pnm:0)", and the second run answers with it. If nothing matches, the
            // answer stays -1 and the check prints the offers.
            desktop.sourceAnswer = -1;
            QVERIFY(SelectSourceEnabled());
            window->action(kCmdSelectSource)->trigger();
            for (int i = 0; i < desktop.sourcesOffered.size(); ++i)
                if (desktop.sourcesOffered.at(i).endsWith("(" + device + ")")) desktop.sourceAnswer = i;
            QVERIFY2(desktop.sourceAnswer >= 0, qPrintable(desktop.sourcesOffered.join(", ")));
            window->action(kCmdSelectSource)->trigger();
        }
        /* The scans in the folders of the reads. */
        QStringList ScanFiles() const {
            QStringList files;
            // The search goes into subfolders and matches by the prefix dw_, so other files in the
            // working folder don't disturb the counts.
            QDirIterator scans(window->workingDirectory(), {"dw_*"}, QDir::Files, QDirIterator::Subdirectories);
            while (scans.hasNext()) files << scans.next();
            return files;
        }
        bool Finished() const {
            // Pending events get one turn before busy is asked, then the loop waits in steps of 10
            // ms up to 120000, about two minutes. False means that the window was still busy at
            // the end, so callers wrap it in QVERIFY.
            QTest::qWait(0);
            for (int waited = 0; window->busy() && waited < 120000; waited += 10) QTest::qWait(10);
            return !window->busy();
        }
        QStringList Lines() const {
            QStringList lines;
            for (int i = 0; i < window->statusList()->count(); ++i) lines << window->statusList()->item(i)->text();
            return lines;
        }
    };

private slots:
    void initTestCase() {
        QVERIFY(test::WriteScannedSymbolFile(samples.filePath("page.pgm").toStdString(),
                                             test::PackedPayload(letter, "letter.txt")));
    }

    void selectSourceNeedsTwoSources() {
        Configure("test\n", 1);
        {
            // The inner block ends this window and its scanner before the configuration is
            // rewritten for the next one.
            Window one;
            QVERIFY(!one.SelectSourceEnabled());
        }
        Configure("test\npnm\n", 2);
        Window four;
        QVERIFY(four.SelectSourceEnabled());
        four->action(kCmdSelectSource)->trigger();
        // Two devices come from the test backend, as configured, and the other two from pnm.
        QCOMPARE(four.desktop.sourcesOffered.size(), 4);
        QVERIFY(four.desktop.sourcesOffered.filter("(test:1)").size() == 1);
    }

    void scannedSymbolIsReadBack() {
        Configure("test\npnm\n", 2);
        Window w;
        w.Choose("pnm:0");
        // The options are set after the source is chosen and before the scan starts; "filename"
        // belongs to the pnm device, not to the test one.
        w->scanner().settings().options = {{"filename", samples.filePath("page.pgm").toStdString()}};
        w->action(kCmdScan)->trigger();
        QVERIFY(w.Finished());
        const QStringList lines = w.Lines();
        QVERIFY(!lines.isEmpty());
        QVERIFY2(lines.first().startsWith("Loading file : dw_") && lines.first().endsWith(".tmp..."),
                 qPrintable(lines.first()));
        QCOMPARE(lines.last(), QString("Result : OK "));
        QFile document(w->documentPath());
        QCOMPARE(QFileInfo(document).fileName(), QString("letter.txt"));
        QVERIFY(document.open(QIODevice::ReadOnly));
        const QByteArray bytes = document.readAll();
        // Equal bytes prove the whole way: the page delivered by the scanner was saved, decoded
        // and unpacked without loss.
        QCOMPARE(std::vector<uint8_t>(bytes.begin(), bytes.end()), letter);
        QCOMPARE(w.ScanFiles().size(), 1); /* the scan stays as the read's input until the next reset */
        QVERIFY(w->action(kCmdView)->isEnabled());
    }

    void feederPagesGoIntoOneFile() {
        Configure("test\n", 2);
        Window w;
        // A low resolution keeps the feeder's pages small; their content doesn't matter here, and
        // no document is expected from them.
        w->scanner().settings().resolution = 25;
        w->scanner().settings().options = {{"source", "Automatic Document Feeder"}};
        w->action(kCmdScan)->trigger();
        QVERIFY(w.Finished());
        const QStringList files = w.ScanFiles();
        QCOMPARE(files.size(), 1);
        std::list<Magick::Image> pages;
        // readImages puts each image of a file into the list as a separate element, so more than
        // one element in the single scan file means that the pages were gathered there.
        Magick::readImages(&pages, files.first().toStdString());
        QVERIFY2(pages.size() > 1, qPrintable(QString::number(pages.size())));
        QVERIFY(w.Lines().first().startsWith("Loading file : dw_"));
    }

    void failureLeavesNoFile_data() {
        QTest::addColumn<QString>("status");
        QTest::newRow("device error") << "status-ioerror";
        QTest::newRow("jammed") << "status-jammed";
        QTest::newRow("cover open") << "status-coveropen";
    }
    void failureLeavesNoFile() {
        QFETCH(QString, status);
        Configure("test\npnm\n", 2);
        Window w;
        w.Choose("pnm:0");
        // The status column holds the name of a pnm option, and setting it to 1 makes the device
        // report that failure although the page itself is good.
        w->scanner().settings().options = {{"filename", samples.filePath("page.pgm").toStdString()},
                                           {status.toStdString(), "1"}};
        w->action(kCmdScan)->trigger();
        QVERIFY(w.Finished());
        QVERIFY(w.ScanFiles().isEmpty());
        // An empty status list shows that no read was started on the failed scan.
        QCOMPARE(w->statusList()->count(), 0);
        QVERIFY(!w->action(kCmdReport)->isEnabled());
        QVERIFY(!w->busy());
    }

    void cancelLeavesNoFile() {
        Configure("test\npnm\n", 2);
        Window w;
        w.Choose("pnm:0");
        w->scanner().settings().options = {{"filename", samples.filePath("page.pgm").toStdString()}};
        bool cancelled = false;
        /* the person presses Cancel in the progress dialog while the page comes in */
        QTimer press;
        connect(&press, &QTimer::timeout, [&] {
            auto *progress = w->findChild<QProgressDialog *>();
            // The timer keeps firing, so it has to put up with a dialog not yet made or not yet
            // shown, and must press once at most.
            if (!progress || !progress->isVisible() || cancelled) return;
            for (auto *button : progress->findChildren<QPushButton *>())
                if (button->text() == "Cancel") QTest::mouseClick(button, Qt::LeftButton), cancelled = true;
        });
        // Started before the scan, so that it is already running when the dialog appears.
        press.start(0);
        w->action(kCmdScan)->trigger();
        QVERIFY(w.Finished());
        // Without this check, a scan that stopped for some other reason would pass as cancelled.
        QVERIFY(cancelled);
        QVERIFY(w.ScanFiles().isEmpty());
        QCOMPARE(w->statusList()->count(), 0);
        QVERIFY(!w->busy());
        QVERIFY(w->action(kCmdScan)->isEnabled());
    }
};

DOTWEAVE_APP_TEST_MAIN(ScannerTest)
#include "scanner_test.moc"
