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

class InfoTest : public PlanwachtFixture
{
protected:
    // A program folder apart from the data folder, as in an installed copy.
    void startApart()
    {
        programmaMap = dir.filePath("programma");
        dataMap = dir.filePath("data");
        QDir().mkpath(programmaMap);
        QDir().mkpath(dataMap);
        leg(QStringLiteral("Belmelder"), true); // its absence would be reported first
        programma = std::make_unique<PlanwachtProgramma>(
            PlanwachtOmgeving{&clock, programmaMap, dataMap, {}});
        form = &programma->PlanwachtForm;
        form->show();
        programma->maakDialogen();
    }

    void leg(const QString &relatief, bool uitvoerbaar = false)
    {
        const QString pad = QDir(programmaMap).filePath(relatief);
        QDir().mkpath(QFileInfo(pad).absolutePath());
        Core::LineFile::save(pad, {"stand-in"});
        if (uitvoerbaar)
            QFile::setPermissions(pad, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString in(const QString &relatief) const
    {
        return QDir::toNativeSeparators(QDir(programmaMap).filePath(relatief));
    }

    QColor kleur(const QLabel *l) const { return l->palette().color(QPalette::WindowText); }

    QString programmaMap;
    QString dataMap;
};

} // namespace

TEST_F(InfoTest, TheManualOpensWhenPresentAndIsNamedWhenMissing)
{
    startApart();
    form->Planwachtmanual_MnuClick();
    EXPECT_EQ(messages, QStringList{"Kan bestand '" + in("Help/manual.htm") + "' niet vinden!"});
    EXPECT_TRUE(launcher.opened.isEmpty());

    messages.clear();
    leg("Help/manual.htm");
    form->Planwachtmanual_MnuClick();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(launcher.opened, QStringList{QDir(programmaMap).filePath("Help/manual.htm")});
    EXPECT_TRUE(launcher.started.isEmpty());
}

TEST_F(InfoTest, PlanwachtBackupStartsInTheDataFolderOrIsReportedMissing)
{
    startApart();
    form->StartPlanwachtBackup_MnuClick();
    EXPECT_EQ(messages, QStringList{"LET OP!  Het programma 'PlanwachtBackup' is niet gevonden!"});
    EXPECT_TRUE(launcher.started.isEmpty());
    EXPECT_TRUE(launcher.opened.isEmpty());

    messages.clear();
    leg("PlanwachtBackup", true);
    form->StartPlanwachtBackup_MnuClick();
    EXPECT_TRUE(messages.isEmpty());
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started[0].program, QDir(programmaMap).filePath("PlanwachtBackup"));
    EXPECT_TRUE(launcher.started[0].arguments.isEmpty());
    EXPECT_EQ(launcher.started[0].folder, dataMap);

    // A program that cannot be started is said so; it is never opened as a document.
    messages.clear();
    launcher.starts = false;
    form->StartPlanwachtBackup_MnuClick();
    EXPECT_EQ(messages,
              QStringList{"LET OP!  Het programma 'PlanwachtBackup' kan niet worden gestart!"});
    QFile::setPermissions(QDir(programmaMap).filePath("PlanwachtBackup"), QFile::ReadOwner);
    form->StartPlanwachtBackup_MnuClick();
    EXPECT_EQ(launcher.started.size(), 2); // the file without its run bit is not even tried
    EXPECT_EQ(messages.size(), 2);
    EXPECT_TRUE(launcher.opened.isEmpty());
}

TEST_F(InfoTest, TheAboutBoxShowsWithoutBlockingAndStaysPutWhenAskedAgain)
{
    start();
    TInfoBox &info = *programma->InfoBox;
    form->PlanwachtInfo1_MnuClick();
    ASSERT_TRUE(info.isVisible());
    EXPECT_FALSE(info.isModal());
    EXPECT_EQ(info.windowTitle(), "Planwacht Info");
    EXPECT_EQ(info.Versie->text(), "Versie 2.2");
    EXPECT_EQ(info.Beschrijving->text(), "Hèt belmelder voor je desktop");
    EXPECT_TRUE(info.Nieuws->text().endsWith(u':'));
    EXPECT_TRUE(info.EMail->text().endsWith("info@korvelstade.nl"));
    info.move(info.pos() + QPoint(7, 5));
    const QPoint plek = info.pos();
    form->PlanwachtInfo1_MnuClick();
    EXPECT_TRUE(info.isVisible());
    EXPECT_EQ(info.pos(), plek);

    for (const Qt::Key toets : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        form->PlanwachtInfo1_MnuClick();
        QTest::keyClick(&info, toets);
        EXPECT_FALSE(info.isVisible()) << toets;
    }
    form->PlanwachtInfo1_MnuClick();
    QTest::mouseClick(info.Sluiten_Btn, Qt::LeftButton);
    EXPECT_FALSE(info.isVisible());
}

TEST_F(InfoTest, LinksAreRedWhilePressedAndOpenTheirPageOrNameIt)
{
    startApart();
    TInfoBox &info = *programma->InfoBox;
    form->PlanwachtInfo1_MnuClick();
    leg(TInfoBox::planwachtPagina());
    const QList<QPair<QLabel *, QString>> links = {
        {info.Internetadres, TInfoBox::korvelstadePagina()}, // missing
        {info.PlanwachtAdres, TInfoBox::planwachtPagina()},  // present
    };
    for (const auto &[link, pagina] : links) {
        SCOPED_TRACE(link->objectName().toStdString());
        messages.clear();
        launcher.opened.clear();
        EXPECT_EQ(kleur(link), QColor(Qt::blue));
        QTest::mousePress(link, Qt::LeftButton);
        EXPECT_EQ(kleur(link), QColor(Qt::red));
        QTest::mouseRelease(link, Qt::LeftButton);
        EXPECT_EQ(kleur(link), QColor(Qt::blue));
        if (QFile::exists(QDir(programmaMap).filePath(pagina))) {
            EXPECT_TRUE(messages.isEmpty());
            EXPECT_EQ(launcher.opened, QStringList{QDir(programmaMap).filePath(pagina)});
        } else {
            EXPECT_EQ(messages, QStringList{"Kan bestand '" + in(pagina) + "' niet vinden!"});
            EXPECT_TRUE(launcher.opened.isEmpty());
        }
    }
    // Any button turns a link red; only the left one opens the page.
    launcher.opened.clear();
    QTest::mousePress(info.PlanwachtAdres, Qt::RightButton);
    EXPECT_EQ(kleur(info.PlanwachtAdres), QColor(Qt::red));
    QTest::mouseRelease(info.PlanwachtAdres, Qt::RightButton);
    EXPECT_EQ(kleur(info.PlanwachtAdres), QColor(Qt::blue));
    EXPECT_TRUE(launcher.opened.isEmpty());
}
