#pragma once
/* A reader window of its own for a test, with a fresh working directory and the fake
 * desktop, and the waits for a read, which runs on a thread of its own. */
#include "app/document_panel.h"
#include "app/main_window.h"
#include "tests/app/fake_desktop.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace dw::test {

struct Window {
    QTemporaryDir home;
    FakeDesktop desktop;
    std::unique_ptr<app::MainWindow> window;
    Window() {
        window = std::make_unique<app::MainWindow>(desktop, std::make_unique<app::Scanner>(),
                                                   home.filePath("~lgtmrd"));
        window->show();
    }
    app::MainWindow *operator->() const { return window.get(); }
    static QStringList Texts(const QListWidget *list) {
        QStringList lines;
        for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
        return lines;
    }
    QStringList Lines() const { return Texts(window->statusList()); }
    QStringList Steps() const { return Texts(window->stepList()); }
    bool Enabled(app::Command c) const { return window->action(c)->isEnabled(); }
    /* Waits for the read under way to end. */
    bool Finished() const {
        for (int waited = 0; window->busy() && waited < 120000; waited += 10) QTest::qWait(10);
        return !window->busy();
    }
    void OpenAndRead(const QString &path) {
        desktop.openAnswers << path;
        window->action(app::kCmdOpenAndRead)->trigger();
        QVERIFY(Finished());
    }
    void Read(const QString &path) {
        window->ReadFile(path);
        QVERIFY(Finished());
    }
};

} // namespace dw::test
