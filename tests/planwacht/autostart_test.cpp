// Autostart at logon: the dialog's buttons, the XDG entry they write and the Windows Run value.
#include "PlanwachtInstellenFrm.h"
#include "errors.h"
#include "planwachtfixture.h"
#include "qtprint.h"
#include "runvalueautostart.h"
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
QStringList execArgumenten(const QString &valueText)
{
    // The first pass undoes the string escapes and the doubled percent signs, and the second
    // splits the result into arguments. A dollar sign stored as two backslashes and a dollar is
    // one backslash and a dollar after this pass, and a plain dollar after the next.
    QString lineAt;
    for (int i = 0; i < valueText.size(); ++i) {
        if (valueText[i] == u'\\' && i + 1 < valueText.size()) {
            const QChar c = valueText[++i];
            lineAt += c == u'n'   ? QChar(u'\n')
                      : c == u't' ? QChar(u'\t')
                      : c == u'r' ? QChar(u'\r')
                      : c == u's' ? QChar(u' ')
                                  : c;
        } else if (valueText[i] == u'%' && i + 1 < valueText.size() && valueText[i + 1] == u'%') {
            lineAt += u'%';
            ++i;
        } else if (valueText[i] == u'%') {
            // A single percent sign would be a field code for the launcher to fill in. The marker
            // list cannot equal an expected command, so the comparison fails and prints the
            // reason.
            return {QStringLiteral("<field code>")};
        } else {
            lineAt += valueText[i];
        }
    }
    QStringList args;
    QString arg;
    // inArgument is kept apart from arg, so a pair of quotes with nothing between them still
    // counts as one empty argument, while a run of spaces adds none.
    bool inArgument = false, quoted = false;
    for (int i = 0; i < lineAt.size(); ++i) {
        const QChar c = lineAt[i];
        // Within quotes a backslash is dropped only before a double quote, backtick, dollar sign
        // or backslash. Before another character it reaches the third branch and is reported as
        // unescaped, like a bare dollar sign or backtick.
        if (quoted) {
            if (c == u'\\' && i + 1 < lineAt.size() &&
                QStringLiteral("\"`$\\").contains(lineAt[i + 1]))
                arg += lineAt[++i];
            else if (c == u'"')
                quoted = false;
            else if (QStringLiteral("`$\\").contains(c))
                return {QStringLiteral("<unescaped ") + c + u'>'};
            else
                arg += c;
        } else if (c == u'"') {
            quoted = inArgument = true;
        } else if (c == u' ') {
            if (inArgument)
                args << arg;
            arg.clear();
            inArgument = false;
        } else {
            arg += c;
            inArgument = true;
        }
    }
    if (quoted)
        return {QStringLiteral("<open quote>")};
    if (inArgument)
        args << arg;
    return args;
}

QMap<QString, QString> entryValues(const QString &path)
{
    QFile f(path);
    QMap<QString, QString> values;
    // A file that cannot be opened gives an empty map, so a test that looks up a key gets an empty
    // string and fails its comparison.
    if (!f.open(QIODevice::ReadOnly))
        return values;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const int is = line.indexOf('=');
        // The split is at the first equals sign, so a value may hold more of them. Group headers
        // and blank lines have none and are skipped; a repeated key keeps its last value.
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
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("XDG_CONFIG_HOME", oldConfig);
        PlanwachtFixture::TearDown();
    }

    QString entry() const
    {
        return config.filePath(QStringLiteral("autostart/KvPlanwacht.desktop"));
    }

    TPlanwachtInstellenForm &dialog()
    {
        start();
        auto &d = *programInstance->PlanwachtInstellenForm;
        d.show();
        return d;
    }

    // googletest builds a new fixture object for each test, so the folder is new each time; it is
    // removed with the object, after TearDown has run.
    QTemporaryDir config;
    QByteArray oldConfig;
};

const QString startUp =
    QStringLiteral("Planwacht zal vanaf nu automatisch worden opgestart bij het aanmelden.");

} // namespace

TEST_F(AutostartTest, EachButtonWritesItsCommandAndConfirms)
{
    struct Case
    {
        const char *button;
        QStringList switches;
        QString confirmation;
    };
    const QList<Case> cases = {
        {"WelOpstarten_Btn", {}, startUp},
        {"WelOpstartenMetMinimaliseer_Btn",
         {"/m"},
         startUp + " Het venster zal worden geminimaliseerd."},
        {"WelOpstartenMetVerberg_Btn", {"/v"}, startUp + " De afspraken zullen worden verborgen."},
        {"WelOpstartenMetMinimaliseerEnVerberg_Btn",
         {"/m", "/v"},
         startUp + " Het venster zal worden geminimaliseerd en de afspraken zullen worden "
                   "verborgen."},
    };
    TPlanwachtInstellenForm &d = dialog();
    const QString self = QCoreApplication::applicationFilePath();
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.button);
        messages.clear();
        QTest::mouseClick(d.findChild<QToolButton *>(testCase.button), Qt::LeftButton);
        EXPECT_EQ(messages, QStringList{testCase.confirmation});
        const auto valueLines = entryValues(entry());
        // The first check ties the button to execLine. The second decodes the value independently,
        // so a fault inside execLine cannot hide by being on both sides. For the /m button the
        // decoded list must be the program path and /m.
        EXPECT_EQ(valueLines.value("Exec"), XdgAutostart::execLine(self, testCase.switches));
        EXPECT_EQ(execArgumenten(valueLines.value("Exec")), QStringList{self} + testCase.switches);
        EXPECT_EQ(valueLines.value("Type"), "Application");
        EXPECT_TRUE(d.isVisible()); // the dialog stays open
    }
    // Only the last choice is in force: one entry, no switches after "Normaal".
    QTest::mouseClick(d.WelOpstarten_Btn, Qt::LeftButton);
    EXPECT_EQ(QDir(config.filePath("autostart")).entryList(QDir::Files),
              QStringList{"KvPlanwacht.desktop"});
    // The last round of the loop wrote /m and /v, so finding the bare program path proves that the
    // entry was replaced and not added to.
    EXPECT_EQ(execArgumenten(entryValues(entry()).value("Exec")), QStringList{self});
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(AutostartTest, RemovingTwiceConfirmsTwiceWithoutError)
{
    TPlanwachtInstellenForm &d = dialog();
    QTest::mouseClick(d.WelOpstartenMetMinimaliseer_Btn, Qt::LeftButton);
    // Without an entry to begin with, the check after the clicks would pass even if the button
    // removed nothing.
    ASSERT_TRUE(QFile::exists(entry()));
    messages.clear();
    QTest::mouseClick(d.NietOpstarten_Btn, Qt::LeftButton);
    QTest::mouseClick(d.NietOpstarten_Btn, Qt::LeftButton);
    const QString gone = QStringLiteral(
        "Planwacht zal vanaf nu NIET meer automatisch worden opgestart bij het aanmelden.");
    EXPECT_EQ(messages, QStringList({gone, gone}));
    EXPECT_FALSE(QFile::exists(entry()));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(AutostartTest, AFailedWriteGivesTheErrorAndNoConfirmation)
{
    struct Case
    {
        const char *name;
        std::function<void()> spoil;
    };
    QList<Case> cases = {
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
        cases.append({"read-only folder", [&] {
                          QDir(config.path()).mkpath("autostart");
                          QFile::setPermissions(config.filePath("autostart"),
                                                QFile::ReadOwner | QFile::ExeOwner);
                      }});
    TPlanwachtInstellenForm &d = dialog();
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Undo the previous case first. The write permission has to come back before the removal,
        // or a read-only folder could not be emptied. removeRecursively clears a folder and
        // QFile::remove a plain file; in the first round there is nothing to remove.
        QFile::setPermissions(config.filePath("autostart"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(config.filePath("autostart")).removeRecursively();
        QFile::remove(config.filePath("autostart"));
        testCase.spoil();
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
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        // The menu handler runs the dialog modally and returns once it closes, so the click and
        // the key are queued beforehand and run inside the dialog's event loop.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<TPlanwachtInstellenForm *>(QApplication::activeModalWidget());
            // ASSERT_NE leaves only this lambda, not the test; a dialog that did open then stays
            // so until safetyNet closes it.
            ASSERT_NE(d, nullptr);
            QTest::mouseClick(d->WelOpstartenMetVerberg_Btn, Qt::LeftButton);
            QTest::keyClick(d, key);
        });
        // Should the key not close the dialog, the timer rejects it after 10 seconds, so the test
        // fails on leftOpen instead of hanging. The timer is local to the round and cannot fire in
        // a later one.
        bool leftOpen = false;
        QTimer safetyNet;
        safetyNet.setSingleShot(true);
        QObject::connect(&safetyNet, &QTimer::timeout, [&] {
            leftOpen = true;
            programInstance->PlanwachtInstellenForm->reject();
        });
        safetyNet.start(10000);
        form->PlanwachtInstellen_MnuClick();
        EXPECT_FALSE(leftOpen);
        EXPECT_FALSE(programInstance->PlanwachtInstellenForm->isVisible());
    }
    EXPECT_EQ(messages.size(), 3);
}

// Whatever a path holds, the entry starts that one program with exactly the chosen switches.
TEST(XdgAutostartEntry, NoPathChangesTheCommand)
{
    // The paths cover spaces, shell characters, control characters and percent signs, which would
    // read as field codes. In the last path an unescaped quote would end the argument early and
    // turn part of the path into a switch /m.
    const QStringList paths = {
        "/opt/Planwacht/Planwacht",
        "/home/an/mijn programma's/Planwacht",
        "/tmp/a\"b/c`id`/$HOME/${X}/back\\slash/Planwacht",
        "/tmp/100%/%f %u/Planwacht",
        "/tmp/line\nbreak\ttab/Planwacht",
        "/tmp/x\" /m \"y/Planwacht",
    };
    for (const QString &nativePath : paths) {
        SCOPED_TRACE(nativePath.toStdString());
        const QString exec = XdgAutostart::execLine(nativePath, {"/m", "/v"});
        // A raw line break would end the Exec line in the entry and start a new one, so it must be
        // stored as an escape.
        EXPECT_FALSE(exec.contains(u'\n'));
        EXPECT_EQ(execArgumenten(exec), QStringList({nativePath, "/m", "/v"}));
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
    const QString program = map + "/Planwacht";
    const QString output = dir.filePath("argumenten");
    {
        // The inner block closes the script before it is launched: its text is written out by
        // then, and Linux normally refuses to execute a file that is still open for writing.
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                     output.toUtf8() + "'\n");
    }
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    XdgAutostart autostart(dir.filePath("config"));
    autostart.install(program, {"/m", "/v"});
    QProcess launch;
    launch.start(gio, {"launch", autostart.filePath()});
    ASSERT_TRUE(launch.waitForFinished(30000));
    ASSERT_EQ(launch.exitCode(), 0) << launch.readAllStandardError().toStdString();
    QFile args(output);
    // gio can return before the program has run, so wait up to 300 times 100 ms, or 30 seconds,
    // for the output file.
    for (int i = 0; i < 300 && !args.exists(); ++i)
        QTest::qWait(100);
    // The shell creates the file before the loop writes to it, so its existence alone does not
    // mean that the lines are in.
    QTest::qWait(100);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()), program + "\n/m\n/v\n");
}

TEST(RunValueAutostart, WritesAndRemovesTheQuotedValueInTheRunKey)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("run.ini");
    // The factory hands out a new QSettings on the same ini file at each call, so the stored value
    // can be checked without touching a registry.
    RunValueAutostart run([&] { return std::make_unique<QSettings>(ini, QSettings::IniFormat); });
    const QString exe = "C:/Program Files/Planwacht/Planwacht.exe";
    const QList<QPair<QStringList, QString>> cases = {
        {{}, "\"C:\\Program Files\\Planwacht\\Planwacht.exe\""},
        {{"/m"}, "\"C:\\Program Files\\Planwacht\\Planwacht.exe\" /m"},
        {{"/v"}, "\"C:\\Program Files\\Planwacht\\Planwacht.exe\" /v"},
        {{"/m", "/v"}, "\"C:\\Program Files\\Planwacht\\Planwacht.exe\" /m /v"},
    };
    for (const auto &[switches, data] : cases) {
#ifdef Q_OS_WIN
        const QString expected = data;
#else
        // Off Windows the slashes of exe stay as they are, so the first case expects "C:/Program
        // Files/Planwacht/Planwacht.exe", quotes included.
        const QString expected = QString(data).replace(u'\\', u'/');
#endif
        run.install(exe, switches);
        QSettings read(ini, QSettings::IniFormat);
        EXPECT_EQ(read.allKeys(), QStringList{"KvPlanwacht"});
        EXPECT_EQ(read.value("KvPlanwacht").toString(), expected);
    }
    run.uninstall();
    run.uninstall(); // nothing left to remove: no error
    EXPECT_TRUE(QSettings(ini, QSettings::IniFormat).allKeys().isEmpty());
}

TEST(RunValueAutostart, AFailedWriteRaisesFailedToSetData)
{
    QTemporaryDir dir;
    QFile(dir.filePath("geen-map")).open(QIODevice::WriteOnly); // a file where a folder should be
    RunValueAutostart run([&] {
        return std::make_unique<QSettings>(dir.filePath("geen-map/run.ini"), QSettings::IniFormat);
    });
    // geen-map is a plain file, so run.ini cannot be created below it, and install must notice
    // that the value was not stored.
    try {
        run.install("C:/Planwacht/Planwacht.exe", {});
        FAIL() << "no error";
    } catch (const Core::PlatformError &error) {
        EXPECT_EQ(error.text(), "Failed to set data for 'KvPlanwacht'");
    }
    EXPECT_NO_THROW(run.uninstall());
}
