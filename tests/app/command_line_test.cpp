/* The program's command line: --help and --version answered without a window, a wrong
 * option refused, one file to read. */
#include "app/command_line.h"
#include "dotweave/document.h"

#include <QtTest>

#include <vector>

using namespace dw::app;

// Feeds argument lists to ParseCommandLine and checks the four fields of its result: done, code,
// output and file. With done set the program has nothing left to do but print output and exit with
// code; otherwise file names what to read and may be empty. Each test takes its rows from the
// _data slot of the same name, and no GUI application object is needed.
class CommandLineTest : public QObject {
    Q_OBJECT

    static CommandLine Parse(std::vector<const char *> args) {
        // The parser expects what main receives, so the program name goes in front. The list is a
        // copy, but its pointers still refer to the caller's strings, which must outlive the call.
        args.insert(args.begin(), "LumaglyphRead");
        return ParseCommandLine(int(args.size()), args.data());
    }

private slots:
    void answeredWithoutAWindow_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("start");
        QTest::newRow("--help") << "--help"
                                << "usage: LumaglyphRead [FILE]";
        QTest::newRow("-h") << "-h"
                            << "usage: LumaglyphRead [FILE]";
        QTest::newRow("--version") << "--version" << QString("LumaglyphRead ") + dw_version() + "\n";
        QTest::newRow("-V") << "-V" << QString("LumaglyphRead ") + dw_version() + "\n";
    }
    void answeredWithoutAWindow() {
        QFETCH(QString, argument);
        QFETCH(QString, start);
        const QByteArray arg = argument.toUtf8();
        // The option comes after a file name here and still wins: the text is answered with code
        // 0.
        const CommandLine line = Parse({"scan.png", arg.constData()});
        QVERIFY(line.done);
        QCOMPARE(line.code, 0);
        QVERIFY2(QString::fromStdString(line.output).startsWith(start), line.output.c_str());
    }

    void helpNamesTheOptions() {
        const QString help = QString::fromStdString(Parse({"--help"}).output);
        QVERIFY(help.contains("--version") && help.contains("--help") && help.contains("PDF"));
    }

    void wrongCommandLinesAreRefused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("why");
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "LumaglyphRead: unknown option '--bogus'\n";
        QTest::newRow("two files") << QStringList{"a.png", "b.png"} << "LumaglyphRead: one file at most\n";
    }
    void wrongCommandLinesAreRefused() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, why);
        // bytes owns the text and args merely points into it, so bytes has to stay alive and
        // unchanged until Parse has returned.
        std::vector<QByteArray> bytes;
        std::vector<const char *> args;
        for (const QString &a : arguments) bytes.push_back(a.toUtf8());
        for (const QByteArray &b : bytes) args.push_back(b.constData());
        const CommandLine line = Parse(args);
        QVERIFY(line.done);
        QCOMPARE(line.code, 2);
        QVERIFY(QString::fromStdString(line.output).startsWith(why));
        // In the two-file case the first name must not be left behind in the result either.
        QVERIFY(line.file.empty());
    }

    void oneFileIsRead_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::newRow("none") << QStringList{} << "";
        QTest::newRow("a scan") << QStringList{"page 1.png"} << "page 1.png";
        // The double dash ends the options, so a name such as -scan.png is taken as a file instead
        // of being refused as an unknown option.
        QTest::newRow("a dash name after --") << QStringList{"--", "-scan.png"} << "-scan.png";
    }
    void oneFileIsRead() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        std::vector<QByteArray> bytes;
        std::vector<const char *> args;
        for (const QString &a : arguments) bytes.push_back(a.toUtf8());
        for (const QByteArray &b : bytes) args.push_back(b.constData());
        const CommandLine line = Parse(args);
        QVERIFY(!line.done);
        QCOMPARE(QString::fromStdString(line.file), file);
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
