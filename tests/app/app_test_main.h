#pragma once
/* The main of a Qt test of the reader program: the offscreen platform unless a display
 * is asked for, and home, settings and data in a fresh folder instead of the user's. */
#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#define DOTWEAVE_APP_TEST_MAIN(TestClass)                                                            \
    int main(int argc, char **argv) {                                                                \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
        QTemporaryDir home;                                                                          \
        qputenv("HOME", home.path().toUtf8());                                                       \
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());                                \
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());                                    \
        QApplication application(argc, argv);                                                        \
        QApplication::setOrganizationName("Vantorq");                                                \
        QApplication::setApplicationName("Dot Weave");                                               \
        TestClass test;                                                                              \
        return QTest::qExec(&test, argc, argv);                                                      \
    }
