/* LumaglyphRead: reads a document back from the symbol on a scanned page, in a window. */
#include "app/desktop.h"
#include "app/main_window.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName("Vantorq");
    QApplication::setApplicationName("Dot Weave");
    QApplication::setDesktopFileName("lumaglyphread");
    /* per user: decrypted documents land here, so no one else may look in */
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(data);
    dw::app::QtDesktop desktop;
    dw::app::MainWindow window(desktop, std::make_unique<dw::app::Scanner>(), QDir(data).filePath("~lgtmrd"));
    window.show();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        const QString file = arguments.at(1);
        QTimer::singleShot(0, &window, [&window, file] { window.ReadFile(file); });
    }
    return application.exec();
}
