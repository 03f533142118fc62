// The password store against a private gnome-keyring, and every way a keyring can be missing.
// Each case runs the store in a process of its own (sync_keyring_probe) on the bus it chooses.
#include "testserver.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Account = QStringLiteral("anna@https://dav.example:443");
const QByteArray Password = "Sleutelbos-Geheim-8";

struct Probe
{
    QString result;
    QString line; // the message, or the password read
};

Probe probe(const QProcessEnvironment &environment, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(PLANWACHT_KEYRING_PROBE), arguments);
    if (arguments.first() == QLatin1String("store"))
        process.write(Password + '\n');
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n');
    return {lines.value(0), lines.value(1)};
}

// Whether any file under the folder holds the password as it was typed.
bool passwordLiesIn(const QString &folder)
{
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(Password))
            return true;
    }
    return false;
}

TEST(Keyring, APasswordIsKeptAcrossRunsAndThreadsAndForgottenOnRequest)
{
    TestServer keyring(QStringLiteral("keyring"));
    ASSERT_EQ(keyring.error().toStdString(), "");
    const QProcessEnvironment environment = keyring.environment();

    EXPECT_EQ(probe(environment, {"store", Account}).result.toStdString(), "Ok");
    const Probe read = probe(environment, {"read", Account});
    EXPECT_EQ(read.result.toStdString(), "Ok");
    EXPECT_EQ(read.line.toUtf8(), Password);
    // The sync's worker reads it as well.
    EXPECT_EQ(probe(environment, {"read", Account, "--thread"}).line.toUtf8(), Password);
    // Another account is another entry.
    EXPECT_EQ(probe(environment, {"read", "ben@https://dav.example:443"}).result.toStdString(),
              "NotFound");
    // The keyring keeps it encrypted: no file holds it as typed.
    EXPECT_FALSE(passwordLiesIn(keyring.value(QStringLiteral("dir"))));

    EXPECT_EQ(probe(environment, {"forget", Account}).result.toStdString(), "Ok");
    EXPECT_EQ(probe(environment, {"read", Account}).result.toStdString(), "NotFound");
    EXPECT_EQ(probe(environment, {"forget", Account}).result.toStdString(), "Ok");
}

TEST(Keyring, EveryWayOfHavingNoKeyringIsNoKeyringAndKeepsNothingOnDisk)
{
    TestServer bareBus(QStringLiteral("bus"));
    TestServer noLogin(QStringLiteral("keyring-nologin"));
    ASSERT_EQ(bareBus.error().toStdString(), "");
    ASSERT_EQ(noLogin.error().toStdString(), "");
    QTemporaryDir home;
    QProcessEnvironment nowhere = bareBus.environment();
    nowhere.insert(QStringLiteral("HOME"), home.path());
    nowhere.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-bus")));
    QProcessEnvironment noBus = nowhere;
    noBus.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // A desktop without a session bus, where the library would start one with dbus-launch,
    // which is not there.
    QProcessEnvironment noLaunch = noBus;
    noLaunch.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97"));
    noLaunch.insert(QStringLiteral("PATH"), home.filePath(QStringLiteral("no-programs")));

    struct Case
    {
        const char *name;
        QProcessEnvironment environment;
        const char *read; // a keyring without the collection to write in has nothing to read
    };
    const Case cases[] = {
        {"a session bus without a keyring", bareBus.environment(), "NoKeyring"},
        {"a keyring without a login keyring", noLogin.environment(), "NotFound"},
        {"a bus address where no bus is", nowhere, "NoKeyring"},
        {"no session bus and no display", noBus, "NoKeyring"},
        {"no session bus and no dbus-launch to start one", noLaunch, "NoKeyring"},
    };
    for (const Case &c : cases) {
        const Probe stored = probe(c.environment, {"store", Account});
        EXPECT_EQ(stored.result.toStdString(), "NoKeyring") << c.name;
        EXPECT_EQ(stored.line.toStdString(), "Er is geen sleutelbos bereikbaar; je wachtwoord "
                                             "wordt onthouden tot Planwacht stopt.")
            << c.name;
        EXPECT_EQ(probe(c.environment, {"read", Account}).result.toStdString(), c.read) << c.name;
        // Never a plain-text fall-back in the user's settings.
        EXPECT_FALSE(passwordLiesIn(c.environment.value(QStringLiteral("HOME")))) << c.name;
    }
}

} // namespace
