// Autostart at logon: the dialog's buttons, the XDG entry they write and the Windows Run value.
#include "PlanwachtInstellenFrm.h"
#include "errors.h"
#include "planwachtfixture.h"
#include "qtprint.h"
#include "runwaardeautostart.h"
#include "xdgautostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <unistd.h>

namespace {

// Reads an Exec value back into its arguments by the desktop-entry rules: string escapes first,
// then "%%", then double quotes with their four backslash escapes. Written apart from the code
// under test, so a quoting fault shows as a different argument list.
QStringList execArgumenten(const QString &waarde)
{
    QString regel;
    for (int i = 0; i < waarde.size(); ++i) {
        if (waarde[i] == u'\\' && i + 1 < waarde.size()) {
            const QChar c = waarde[++i];
            regel += c == u'n'   ? QChar(u'\n')
                     : c == u't' ? QChar(u'\t')
                     : c == u'r' ? QChar(u'\r')
                     : c == u's' ? QChar(u' ')
                                 : c;
        } else if (waarde[i] == u'%' && i + 1 < waarde.size() && waarde[i + 1] == u'%') {
            regel += u'%';
            ++i;
        } else if (waarde[i] == u'%') {
            return {QStringLiteral("<field code>")};
        } else {
            regel += waarde[i];
        }
    }
    QStringList args;
    QString arg;
    bool inArg = false, gequoteerd = false;
    for (int i = 0; i < regel.size(); ++i) {
        const QChar c = regel[i];
        if (gequoteerd) {
            if (c == u'\\' && i + 1 < regel.size() &&
                QStringLiteral("\"`$\\").contains(regel[i + 1]))
                arg += regel[++i];
            else if (c == u'"')
                gequoteerd = false;
            else if (QStringLiteral("`$\\").contains(c))
                return {QStringLiteral("<unescaped ") + c + u'>'};
            else
                arg += c;
        } else if (c == u'"') {
            gequoteerd = inArg = true;
        } else if (c == u' ') {
            if (inArg)
                args << arg;
            arg.clear();
            inArg = false;
        } else {
            arg += c;
            inArg = true;
        }
    }
    if (gequoteerd)
        return {QStringLiteral("<open quote>")};
    if (inArg)
        args << arg;
    return args;
}

QMap<QString, QString> entryValues(const QString &path)
{
    QFile f(path);
    QMap<QString, QString> values;
    if (!f.open(QIODevice::ReadOnly))
        return values;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const int is = line.indexOf('=');
        if (is > 0)
            values.insert(QString::fromUtf8(line.left(is)), QString::fromUtf8(line.mid(is + 1)));
    }
    return values;
}

// Points $XDG_CONFIG_HOME at a fresh folder for one test.
class AutostartTest : public PlanwachtFixture
{
protected:
    void SetUp() override
    {
        PlanwachtFixture::SetUp();
        oudeConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("XDG_CONFIG_HOME", oudeConfig);
        PlanwachtFixture::TearDown();
    }

    QString entry() const
    {
        return config.filePath(QStringLiteral("autostart/KvPlanwacht.desktop"));
    }

    TPlanwachtInstellenForm &dialoog()
    {
        start();
        auto &d = *programma->PlanwachtInstellenForm;
        d.show();
        return d;
    }

    QTemporaryDir config;
    QByteArray oudeConfig;
};

const QString Opstarten =
    QStringLiteral("Planwacht zal vanaf nu automatisch worden opgestart bij het aanmelden.");

} // namespace

TEST_F(AutostartTest, EachButtonWritesItsCommandAndConfirms)
{
    struct Geval
    {
        const char *knop;
        QStringList schakelaars;
        QString bevestiging;
    };
    const QList<Geval> gevallen = {
        {"WelOpstarten_Btn", {}, Opstarten},
        {"WelOpstartenMetMinimaliseer_Btn",
         {"/m"},
         Opstarten + " Het venster zal worden geminimaliseerd."},
        {"WelOpstartenMetVerberg_Btn",
         {"/v"},
         Opstarten + " De afspraken zullen worden verborgen."},
        {"WelOpstartenMetMinimaliseerEnVerberg_Btn",
         {"/m", "/v"},
         Opstarten + " Het venster zal worden geminimaliseerd en de afspraken zullen worden "
                     "verborgen."},
    };
    TPlanwachtInstellenForm &d = dialoog();
    const QString zelf = QCoreApplication::applicationFilePath();
    for (const Geval &geval : gevallen) {
        SCOPED_TRACE(geval.knop);
        messages.clear();
        QTest::mouseClick(d.findChild<QToolButton *>(geval.knop), Qt::LeftButton);
        EXPECT_EQ(messages, QStringList{geval.bevestiging});
        const auto waarden = entryValues(entry());
        EXPECT_EQ(waarden.value("Exec"), XdgAutostart::execRegel(zelf, geval.schakelaars));
        EXPECT_EQ(execArgumenten(waarden.value("Exec")), QStringList{zelf} + geval.schakelaars);
        EXPECT_EQ(waarden.value("Type"), "Application");
        EXPECT_TRUE(d.isVisible()); // the dialog stays open
    }
    // Only the last choice is in force: one entry, no switches after "Normaal".
    QTest::mouseClick(d.WelOpstarten_Btn, Qt::LeftButton);
    EXPECT_EQ(QDir(config.filePath("autostart")).entryList(QDir::Files),
              QStringList{"KvPlanwacht.desktop"});
    EXPECT_EQ(execArgumenten(entryValues(entry()).value("Exec")), QStringList{zelf});
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(AutostartTest, RemovingTwiceConfirmsTwiceWithoutError)
{
    TPlanwachtInstellenForm &d = dialoog();
    QTest::mouseClick(d.WelOpstartenMetMinimaliseer_Btn, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(entry()));
    messages.clear();
    QTest::mouseClick(d.NietOpstarten_Btn, Qt::LeftButton);
    QTest::mouseClick(d.NietOpstarten_Btn, Qt::LeftButton);
    const QString weg = QStringLiteral(
        "Planwacht zal vanaf nu NIET meer automatisch worden opgestart bij het aanmelden.");
    EXPECT_EQ(messages, QStringList({weg, weg}));
    EXPECT_FALSE(QFile::exists(entry()));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(AutostartTest, AFailedWriteGivesTheErrorAndNoConfirmation)
{
    struct Geval
    {
        const char *naam;
        std::function<void()> bederf;
    };
    QList<Geval> gevallen = {
        {"autostart is a file",
         [&] {
             QFile(config.filePath("autostart")).open(QIODevice::WriteOnly);
         }},
        {"the entry's name is taken by a folder",
         [&] {
             QDir(config.path()).mkpath("autostart/KvPlanwacht.desktop");
         }},
    };
    if (geteuid() != 0) // root writes into a read-only folder all the same
        gevallen.append({"read-only folder", [&] {
                             QDir(config.path()).mkpath("autostart");
                             QFile::setPermissions(config.filePath("autostart"),
                                                   QFile::ReadOwner | QFile::ExeOwner);
                         }});
    TPlanwachtInstellenForm &d = dialoog();
    for (const Geval &geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        QFile::setPermissions(config.filePath("autostart"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(config.filePath("autostart")).removeRecursively();
        QFile::remove(config.filePath("autostart"));
        geval.bederf();
        messages.clear();
        errors.clear();
        QTest::mouseClick(d.WelOpstartenMetVerberg_Btn, Qt::LeftButton);
        EXPECT_EQ(errors, QStringList{"Failed to set data for 'KvPlanwacht'."});
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_TRUE(d.isVisible());
    }
}

TEST_F(AutostartTest, EnterOrEscClosesTheDialogWhateverWasClickedLast)
{
    start();
    for (const Qt::Key toets : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(toets);
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<TPlanwachtInstellenForm *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            QTest::mouseClick(d->WelOpstartenMetVerberg_Btn, Qt::LeftButton);
            QTest::keyClick(d, toets);
        });
        bool openGebleven = false;
        QTimer vangnet;
        vangnet.setSingleShot(true);
        QObject::connect(&vangnet, &QTimer::timeout, [&] {
            openGebleven = true;
            programma->PlanwachtInstellenForm->reject();
        });
        vangnet.start(10000);
        form->PlanwachtInstellen_MnuClick();
        EXPECT_FALSE(openGebleven);
        EXPECT_FALSE(programma->PlanwachtInstellenForm->isVisible());
    }
    EXPECT_EQ(messages.size(), 3);
}

// Whatever a path holds, the entry starts that one program with exactly the chosen switches.
TEST(XdgAutostartEntry, NoPathChangesTheCommand)
{
    const QStringList paden = {
        "/opt/Planwacht/Planwacht",
        "/home/an/mijn programma's/Planwacht",
        "/tmp/a\"b/c`id`/$HOME/${X}/back\\slash/Planwacht",
        "/tmp/100%/%f %u/Planwacht",
        "/tmp/line\nbreak\ttab/Planwacht",
        "/tmp/x\" /m \"y/Planwacht",
    };
    for (const QString &pad : paden) {
        SCOPED_TRACE(pad.toStdString());
        const QString exec = XdgAutostart::execRegel(pad, {"/m", "/v"});
        EXPECT_FALSE(exec.contains(u'\n'));
        EXPECT_EQ(execArgumenten(exec), QStringList({pad, "/m", "/v"}));
    }
}

// The desktop's own launcher reads the entry: the program runs with exactly these arguments.
TEST(XdgAutostartEntry, TheDesktopsLauncherStartsExactlyThatProgram)
{
    const QString gio = QStandardPaths::findExecutable("gio");
    if (gio.isEmpty())
        GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
    QTemporaryDir dir;
    // Every character that means something to a shell or a desktop entry, except '%', which
    // GLib refuses in a program path however it is escaped.
    const QString map = dir.filePath("een map$HOME `echo x` \"q\" \\b;&|");
    ASSERT_TRUE(QDir().mkpath(map));
    const QString programma = map + "/Planwacht";
    const QString uitvoer = dir.filePath("argumenten");
    {
        QFile script(programma);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                     uitvoer.toUtf8() + "'\n");
    }
    QFile::setPermissions(programma, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    XdgAutostart autostart(dir.filePath("config"));
    autostart.zetAan(programma, {"/m", "/v"});
    QProcess launch;
    launch.start(gio, {"launch", autostart.bestand()});
    ASSERT_TRUE(launch.waitForFinished(30000));
    ASSERT_EQ(launch.exitCode(), 0) << launch.readAllStandardError().toStdString();
    QFile args(uitvoer);
    for (int i = 0; i < 300 && !args.exists(); ++i)
        QTest::qWait(100);
    QTest::qWait(100);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()), programma + "\n/m\n/v\n");
}

TEST(RunWaardeAutostart, WritesAndRemovesTheQuotedValueInTheRunKey)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("run.ini");
    RunWaardeAutostart run([&] { return std::make_unique<QSettings>(ini, QSettings::IniFormat); });
    const QString exe = "C:/Program Files/Planwacht/Planwacht.exe";
    const QList<QPair<QStringList, QString>> gevallen = {
        {{}, "\"C:\\Program Files\\Planwacht\\Planwacht.exe\""},
        {{"/m"}, "\"C:\\Program Files\\Planwacht\\Planwacht.exe\" /m"},
        {{"/v"}, "\"C:\\Program Files\\Planwacht\\Planwacht.exe\" /v"},
        {{"/m", "/v"}, "\"C:\\Program Files\\Planwacht\\Planwacht.exe\" /m /v"},
    };
    for (const auto &[schakelaars, data] : gevallen) {
#ifdef Q_OS_WIN
        const QString verwacht = data;
#else
        const QString verwacht = QString(data).replace(u'\\', u'/');
#endif
        run.zetAan(exe, schakelaars);
        QSettings gelezen(ini, QSettings::IniFormat);
        EXPECT_EQ(gelezen.allKeys(), QStringList{"KvPlanwacht"});
        EXPECT_EQ(gelezen.value("KvPlanwacht").toString(), verwacht);
    }
    run.haalWeg();
    run.haalWeg(); // nothing left to remove: no error
    EXPECT_TRUE(QSettings(ini, QSettings::IniFormat).allKeys().isEmpty());
}

TEST(RunWaardeAutostart, AFailedWriteRaisesFailedToSetData)
{
    QTemporaryDir dir;
    QFile(dir.filePath("geen-map")).open(QIODevice::WriteOnly); // a file where a folder should be
    RunWaardeAutostart run([&] {
        return std::make_unique<QSettings>(dir.filePath("geen-map/run.ini"), QSettings::IniFormat);
    });
    try {
        run.zetAan("C:/Planwacht/Planwacht.exe", {});
        FAIL() << "no error";
    } catch (const Core::PlatformError &error) {
        EXPECT_EQ(error.text(), "Failed to set data for 'KvPlanwacht'");
    }
    EXPECT_NO_THROW(run.haalWeg());
}
