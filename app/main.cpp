/* LumaglyphRead: reads a document back from the symbol on a scanned page, in a window,
 * and makes paper backups. */
#include "app/command_line.h"
#include "app/desktop.h"
#include "app/main_window.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv) {
    /* --help and --version need no display */
    const dw::app::CommandLine line = dw::app::ParseCommandLine(argc, argv);
    if (line.done) {
        std::fputs(line.output.c_str(), line.code == 0 ? stdout : stderr);
        return line.code;
    }
    /* fractional scale factors as the desktop gives them, not rounded to whole ones */
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication application(argc, argv);
    QApplication::setOrganizationName("Vantorq");
    QApplication::setApplicationName("Dot Weave");
    QApplication::setApplicationDisplayName("Lumaglyph Reader");
    QApplication::setDesktopFileName("lumaglyphread");
    /* per user: decrypted documents land here, so no one else may look in */
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(data);
    dw::app::QtDesktop desktop;
    dw::app::MainWindow window(desktop, std::make_unique<dw::app::Scanner>(), QDir(data).filePath("~lgtmrd"));
    window.show();
    if (!line.file.empty()) {
        const QString file = QString::fromLocal8Bit(line.file.c_str());
        QTimer::singleShot(0, &window, [&window, file] { window.ReadFile(file); });
    }
    return application.exec();
}
