// The about box, the manual and PlanwachtBackup from the menu: what is opened or started, and
// what is said when a file is missing.
#include "InfoBx.h"
#include "planwachtfixture.h"
#include "qtprint.h"

#include <QDir>
#include <QLabel>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

// Tests what the menu's manual, backup and about items open, start or report, with the launcher
// recording each request instead of a desktop. startApart() builds a program in its own folder,
// next to a separate data folder, and place() puts files there, so a test decides which ones are
// missing. Messages and launcher records pile up during a test, so they are cleared between steps
// unless a count across steps is wanted.
class InfoTest : public PlanwachtFixture
{
protected:
    // A program folder apart from the data folder, as in an installed copy.
    void startApart()
    {
        programFolder = dir.filePath("programma");
        dataMap = dir.filePath("data");
        QDir().mkpath(programFolder);
        QDir().mkpath(dataMap);
        place(QStringLiteral("Belmelder"), true); // its absence would be reported first
        // Both folders and Belmelder must exist by now, as the program gets its paths here. The
        // form pointer below points into this instance and lasts as long as it does.
        programInstance = std::make_unique<PlanwachtProgram>(
            PlanwachtEnvironment{&clock, programFolder, dataMap, {}});
        form = &programInstance->PlanwachtForm;
        form->show();
        programInstance->makeDialogs();
    }

    // Creates a small file under the program folder, with its parent folders, so "Help/manual.htm"
    // also makes Help. Call it after startApart() has set programFolder. The run bit is set on
    // request, since a saved file does not get it by itself.
    void place(const QString &relativePath, bool executable = false)
    {
        const QString nativePath = QDir(programFolder).filePath(relativePath);
        QDir().mkpath(QFileInfo(nativePath).absolutePath());
        Core::LineFile::save(nativePath, {"stand-in"});
        if (executable)
            QFile::setPermissions(nativePath,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The full path as the messages show it, with the platform's own separators. The launcher's
    // records are compared with the plain QDir path instead.
    QString in(const QString &relativePath) const
    {
        return QDir::toNativeSeparators(QDir(programFolder).filePath(relativePath));
    }

    // A label draws its text in the WindowText colour, so this is the colour a user sees on the
    // link.
    QColor colorOf(const QLabel *l) const { return l->palette().color(QPalette::WindowText); }

    QString programFolder;
    QString dataMap;
};

} // namespace

// The file is looked for at each click: the same running program first reports it missing and then
// opens it once it is there.
TEST_F(InfoTest, TheManualOpensWhenPresentAndIsNamedWhenMissing)
{
    startApart();
    form->Planwachtmanual_MnuClick();
    EXPECT_EQ(messages, QStringList{"Kan bestand '" + in("Help/manual.htm") + "' niet vinden!"});
    EXPECT_TRUE(launcher.opened.isEmpty());

    messages.clear();
    place("Help/manual.htm");
    form->Planwachtmanual_MnuClick();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(launcher.opened, QStringList{QDir(programFolder).filePath("Help/manual.htm")});
    EXPECT_TRUE(launcher.started.isEmpty());
}

// Without a browser the desktop opens nothing; the user is told so and gets the path to copy.
TEST_F(InfoTest, APageNoProgramCanOpenIsNamedWithItsPath)
{
    startApart();
    // The launcher now reports failure on opening, while both pages exist, so the message about a
    // missing file cannot be the one that appears.
    launcher.opens = false;
    place("Help/manual.htm");
    place(TInfoBox::planwachtPage());
    form->Planwachtmanual_MnuClick();
    form->PlanwachtInfo1_MnuClick();
    programInstance->InfoBox->PlanwachtAdresClick();
    ASSERT_EQ(messages.size(), 2);
    // The sentence names just the file; the full path follows after a blank line, where it can be
    // copied.
    EXPECT_EQ(messages.at(0), "Er is geen programma gevonden dat 'manual.htm' kan openen. Open het "
                              "zelf, bijvoorbeeld in je webbrowser; dit is waar het staat (Ctrl+C "
                              "kopieert het):\r\r" +
                                  in("Help/manual.htm"));
    EXPECT_TRUE(messages.at(1).endsWith("\r\r" + in(TInfoBox::planwachtPage())));
}

// The backup program is looked up in the program folder but runs with the data folder as its
// working folder. Missing and unable to start are two different messages.
TEST_F(InfoTest, PlanwachtBackupStartsInTheDataFolderOrIsReportedMissing)
{
    startApart();
    form->StartPlanwachtBackup_MnuClick();
    EXPECT_EQ(messages, QStringList{"LET OP!  Het programma 'PlanwachtBackup' is niet gevonden!"});
    EXPECT_TRUE(launcher.started.isEmpty());
    EXPECT_TRUE(launcher.opened.isEmpty());

    messages.clear();
    place("PlanwachtBackup", true);
    form->StartPlanwachtBackup_MnuClick();
    EXPECT_TRUE(messages.isEmpty());
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started[0].program, QDir(programFolder).filePath("PlanwachtBackup"));
    EXPECT_TRUE(launcher.started[0].arguments.isEmpty());
    EXPECT_EQ(launcher.started[0].folder, dataMap);

    // A program that cannot be started is said so; it is never opened as a document.
    messages.clear();
    // The launcher still records an attempt that fails, so this click brings the started list to
    // two.
    launcher.starts = false;
    form->StartPlanwachtBackup_MnuClick();
    EXPECT_EQ(messages,
              QStringList{"LET OP!  Het programma 'PlanwachtBackup' kan niet worden gestart!"});
    // Takes the run bit away while the file stays in place.
    QFile::setPermissions(QDir(programFolder).filePath("PlanwachtBackup"), QFile::ReadOwner);
    form->StartPlanwachtBackup_MnuClick();
    EXPECT_EQ(launcher.started.size(), 2); // the file without its run bit is not even tried
    // Not cleared since the failed start, so this counts one message from that click and one from
    // the file without its run bit.
    EXPECT_EQ(messages.size(), 2);
    EXPECT_TRUE(launcher.opened.isEmpty());
}

// Covers the box's texts, its place on the screen and the ways to close it. It is not modal, so
// the calls return at once and the checks can follow directly, without a timer.
TEST_F(InfoTest, TheAboutBoxShowsWithoutBlockingAndStaysPutWhenAskedAgain)
{
    start();
    TInfoBox &info = *programInstance->InfoBox;
    form->PlanwachtInfo1_MnuClick();
    ASSERT_TRUE(info.isVisible());
    EXPECT_FALSE(info.isModal());
    EXPECT_EQ(info.windowTitle(), "Planwacht Info");
    EXPECT_EQ(info.Versie->text(), "Versie 2.2");
    EXPECT_EQ(info.Beschrijving->text(), "Hèt belmelder voor je desktop");
    EXPECT_TRUE(info.News->text().endsWith(u':'));
    EXPECT_TRUE(info.EMail->text().endsWith("info@korvelstade.nl"));
    // Moves the box off the place it was given, so that placing it anew at the second request
    // would show up as a different position.
    info.move(info.pos() + QPoint(7, 5));
    const QPoint place = info.pos();
    form->PlanwachtInfo1_MnuClick();
    EXPECT_TRUE(info.isVisible());
    EXPECT_EQ(info.pos(), place);

    // The main Enter key and the one on the keypad are separate keys in Qt, so both are tried. The
    // box is shown again before each key, as the previous one closed it.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        form->PlanwachtInfo1_MnuClick();
        QTest::keyClick(&info, key);
        EXPECT_FALSE(info.isVisible()) << key;
    }
    form->PlanwachtInfo1_MnuClick();
    QTest::mouseClick(info.Sluiten_Btn, Qt::LeftButton);
    EXPECT_FALSE(info.isVisible());
}

// Runs both links through the same steps, one with its page missing and one with it present. The
// colour must change in the same way for both.
TEST_F(InfoTest, LinksAreRedWhilePressedAndOpenTheirPageOrNameIt)
{
    startApart();
    TInfoBox &info = *programInstance->InfoBox;
    form->PlanwachtInfo1_MnuClick();
    place(TInfoBox::planwachtPage());
    const QList<QPair<QLabel *, QString>> links = {
        {info.Internetadres, TInfoBox::korvelstadePage()}, // missing
        {info.PlanwachtAdres, TInfoBox::planwachtPage()},  // present
    };
    for (const auto &[link, page] : links) {
        SCOPED_TRACE(link->objectName().toStdString());
        messages.clear();
        launcher.opened.clear();
        EXPECT_EQ(colorOf(link), QColor(Qt::blue));
        // Press and release are sent apart, because the red colour lasts only while the button is
        // down.
        QTest::mousePress(link, Qt::LeftButton);
        EXPECT_EQ(colorOf(link), QColor(Qt::red));
        QTest::mouseRelease(link, Qt::LeftButton);
        EXPECT_EQ(colorOf(link), QColor(Qt::blue));
        // The expectation follows from the disk, so it matches whichever page was placed above.
        if (QFile::exists(QDir(programFolder).filePath(page))) {
            EXPECT_TRUE(messages.isEmpty());
            EXPECT_EQ(launcher.opened, QStringList{QDir(programFolder).filePath(page)});
        } else {
            EXPECT_EQ(messages, QStringList{"Kan bestand '" + in(page) + "' niet vinden!"});
            EXPECT_TRUE(launcher.opened.isEmpty());
        }
    }
    // Any button turns a link red; only the left one opens the page.
    launcher.opened.clear();
    QTest::mousePress(info.PlanwachtAdres, Qt::RightButton);
    EXPECT_EQ(colorOf(info.PlanwachtAdres), QColor(Qt::red));
    // The release restores the blue for this button too, but must leave the launcher's list empty
    // although the page exists.
    QTest::mouseRelease(info.PlanwachtAdres, Qt::RightButton);
    EXPECT_EQ(colorOf(info.PlanwachtAdres), QColor(Qt::blue));
    EXPECT_TRUE(launcher.opened.isEmpty());
}
