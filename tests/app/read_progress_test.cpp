/* A read runs off the interface thread: the status lines reach the view in batches, the
 * window goes on handling events, a progress bar and Cancel show while it runs, Cancel
 * stops it, and the main view says the steps in words. */
#include "app/read_steps.h"
#include "dotweave/reader.h"
#include "tests/app/app_test_main.h"
#include "tests/app/window_fixture.h"
#include "tests/readroad/symbol_file.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <random>

using namespace dw;
using namespace dw::app;
using test::Window;

// Checks that a long read leaves the interface responsive and that its events turn into the right
// step words. initTestCase puts two damaged pages, half.png and smudged.png, into a shared
// temporary folder, and the window tests read them from there, so it has to succeed first. Those
// tests open a fresh Window apiece and judge the read by the status list, the outcome label and
// the buttons. The tests at the end call ReadSteps directly and need neither a window nor a
// sample.
class ReadProgressTest : public QObject {
    Q_OBJECT

    QTemporaryDir samples;
    QString Sample(const char *name) const { return samples.filePath(name); }

    /* The scanned page of a symbol with a rectangle of it painted over. */
    void DamagedPage(const char *name, const std::vector<uint8_t> &payload, QRectF part, QColor paint) {
        const QString path = Sample(name);
        QVERIFY(test::WriteScannedSymbolFile(path.toStdString(), payload));
        QImage page(path);
        QVERIFY(!page.isNull());
        QPainter painter(&page);
        // The part is given in fractions of the page, so the damage lands on the same spot
        // whatever size the scan has: x 0.45 and width 0.03 on a page 1000 pixels wide paint
        // columns 450 to 479.
        painter.fillRect(QRectF(part.x() * page.width(), part.y() * page.height(), part.width() * page.width(),
                                part.height() * page.height()),
                         paint);
        // The painter has to let go of the image before it is saved over its own file.
        painter.end();
        QVERIFY(page.save(path));
    }

private slots:
    void initTestCase() {
        // The fixed seed gives the same bytes on every run, and random bytes hardly compress, so
        // the symbol stays large.
        std::mt19937 random(23);
        QByteArray contract(29304, '\0');
        for (char &b : contract) b = char(random());
        QFile file(Sample("contract.bin"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(contract) == contract.size());
        // Closing writes out what is still buffered; the encoder, a separate process, reads the
        // file next.
        file.close();
        /* the page of the benchmark: encoded, printed and scanned by the project's tools, the
         * right half of the symbol gone: thousands of status lines, no document */
        QCOMPARE(QProcess::execute(DOTWEAVE_TOOL, {"encode", Sample("contract.bin"), "-o", Sample("symbol.png")}), 0);
        // Comparing with 0 also catches a tool that can't be started or that crashes, since
        // execute then returns a negative number.
        QCOMPARE(QProcess::execute(DWCHANNEL_TOOL, {Sample("symbol.png"), Sample("half.png")}), 0);
        QImage page(Sample("half.png"));
        QVERIFY(!page.isNull());
        QPainter painter(&page);
        // Subtracting the half instead of using it twice covers an odd width to the edge: at 101
        // pixels the white starts at 50 and is 51 wide.
        painter.fillRect(page.width() / 2, 0, page.width() - page.width() / 2, page.height(), Qt::white);
        painter.end();
        QVERIFY(page.save(Sample("half.png")));
        DamagedPage("smudged.png", test::PackedPayload(test::LetterText(3000), "letter.txt"),
                    {0.45, 0.45, 0.03, 0.03}, Qt::black);
    }

    void statusLinesComeInBatches() {
        Window w;
        QSignalSpy inserted(w->statusList()->model(), &QAbstractItemModel::rowsInserted);
        int ticks = 0;
        bool progressShown = false;
        QTimer watch;
        // The timer fires only when the interface thread gets back to its event loop, so ticks
        // measure whether the read let it. The flag keeps a single sighting of bar and button
        // together, because both may be hidden again by the time the read ends.
        connect(&watch, &QTimer::timeout, [&] {
            ++ticks;
            progressShown = progressShown || (w->progressBar()->isVisible() && w->cancelButton()->isVisible());
        });
        watch.start(20);
        w.Read(Sample("half.png"));
        watch.stop();
        const int lines = w->statusList()->count();
        QVERIFY2(lines > 1000, qPrintable(QString::number(lines)));
        /* the lines come in batches, not one insertion a line: most of them arrive in
         * insertions of many rows */
        int batched = 0;
        for (const QList<QVariant> &rows : inserted) {
            // rowsInserted carries the parent, the first row and the last row, both ends included:
            // rows 5 to 14 make 14 - 5 + 1 = 10 lines, just enough to count as a batch.
            const int size = rows.at(2).toInt() - rows.at(1).toInt() + 1;
            if (size >= 10) batched += size;
        }
        // More than half of the lines must have come in batches; with 3000 lines, 1500 would fail
        // and 1501 pass.
        QVERIFY2(batched * 2 > lines,
                 qPrintable(
                     QString("%1 of %2 lines in %3 insertions").arg(batched).arg(lines).arg(inserted.count())));
        QVERIFY(ticks >= 2); /* the interface thread went on with its events */
        QVERIFY(progressShown);
        QCOMPARE(w->outcomeLabel()->text(),
                 QString("The symbol header is damaged beyond repair; scan the page again, flat and clean, or at a "
                         "higher resolution, or photograph it straight from above, sharp and filling most of the "
                         "picture"));
        QVERIFY(!w.Steps().contains("Got back contract.bin"));
    }

    void cancelStopsTheRead() {
        Window w;
        w->ReadFile(Sample("half.png"));
        QVERIFY(w->busy() && w->cancelButton()->isVisible());
        // Waiting for the first status line makes sure that Cancel hits a read already under way,
        // not one about to start.
        QTRY_VERIFY_WITH_TIMEOUT(w->statusList()->count() > 0, 60000);
        QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
        QVERIFY(w.Finished());
        QCOMPARE(w->outcomeLabel()->text(), QString("Cancelled"));
        QCOMPARE(w.Lines().last(), QString("Reading aborted by callback function"));
        QVERIFY(w.Steps().contains("Cancelling..."));
        QVERIFY(w->documentPath().isEmpty());
        QVERIFY(!w->cancelButton()->isVisible() && !w->progressBar()->isVisible());
        // The window must be ready for another read after a cancelled one.
        QVERIFY(w.Enabled(kCmdOpenAndRead));
    }

    void damagedBytesAreCounted() {
        Window w;
        w.Read(Sample("smudged.png"));
        QCOMPARE(w.Lines().last(), QString("Result : OK "));
        // The pattern leaves the number open, commas between thousands included, since it depends
        // on how the scan turned out; what counts is that the step is said exactly once.
        const QStringList corrected = w.Steps().filter(QRegularExpression("^Corrected [0-9,]+ damaged bytes$"));
        QVERIFY2(corrected.size() == 1, qPrintable(w.Steps().join(" | ")));
    }

    void stepsOfTheEvents() {
        ReadSteps steps;
        QCOMPARE(steps.Event(DW_EV_GEOMETRY, 4, 2), std::nullopt);
        QCOMPARE(steps.Event(DW_EV_CORRECTION, 1, 0), std::optional<QString>("Found the symbol"));
        QCOMPARE(steps.Event(DW_EV_CORRECTION, 1, 0), std::nullopt); /* once a read */
        // Bytes 0 and 203 count as undamaged, while 194, 255 and 199 count as damaged, which makes
        // 3. The 199 stands at index 5, so the count must reach beyond the first four bytes.
        uint8_t status[8] = {0, 203, 194, 255, 0, 199, 0, 0};
        DecodeBuffers buffers{nullptr, status, 4, 0, 0};
        // The same buffers give no step with a negative first value and the count with 1, so the
        // result decides before the map is looked at.
        QCOMPARE(steps.Event(DW_EV_CORRECTED, -8, intptr_t(&buffers)), std::nullopt);
        QCOMPARE(steps.Event(DW_EV_CORRECTED, 1, intptr_t(&buffers)),
                 std::optional<QString>("Corrected 3 damaged bytes"));
        // A percentage below 100 says nothing; the step is worded when its stage is complete.
        QCOMPARE(steps.Event(111, 40, 0), std::nullopt);
        QCOMPARE(steps.Event(111, 100, 0), std::optional<QString>("Decrypted"));
        QCOMPARE(steps.Event(110, 100, 0), std::optional<QString>("Expanded"));
        QCOMPARE(steps.Event(DW_EV_READ_BAND, -3, 7), std::nullopt);
    }

    void damagedBytesOfAStatusMap_data() {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<qint64>("damaged");
        // Hex cb is 203, the one nonzero value in these rows that must not count as damage; the
        // other rows expect every nonzero byte to count.
        QTest::newRow("clean") << QByteArray::fromHex("0000cb00") << qint64(0);
        QTest::newRow("repaired and erased") << QByteArray::fromHex("c2c8fbff00") << qint64(4);
        QTest::newRow("doubtful") << QByteArray::fromHex("c7f3") << qint64(2);
        QTest::newRow("empty") << QByteArray() << qint64(0);
    }
    void damagedBytesOfAStatusMap() {
        QFETCH(QByteArray, status);
        QFETCH(qint64, damaged);
        QCOMPARE(ReadSteps::DamagedBytes(reinterpret_cast<const uint8_t *>(status.constData()), status.size()),
                 damaged);
    }
};

DOTWEAVE_APP_TEST_MAIN(ReadProgressTest)
#include "read_progress_test.moc"
