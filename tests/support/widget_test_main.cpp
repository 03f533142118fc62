// Test entry for widget tests: an offscreen application with its own temporary home, so that no
// test ever touches the user's files or needs a display.
#include "application.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner |
                              QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toLocal8Bit());

    // The title under test is set by each fixture through its own application title; the
    // default names the test run.
    Ui::Application app(argc, argv, QStringLiteral("Planwacht"));
    // Every action catches its errors where it starts; one that reaches the event loop is a
    // fault of the action, whatever the box then shows.
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (message.startsWith(u"An error was not caught where its action started"))
                ADD_FAILURE() << message.toStdString();
            previous(type, context, message);
        });
    return RUN_ALL_TESTS();
}
