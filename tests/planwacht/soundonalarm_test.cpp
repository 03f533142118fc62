// "Geluid bij alarm" in the Opties menu: its check mark shows the settings file and stores the
// user's choice there, beside the data files and never in them.
#include "planwachtfixture.h"
#include "settings.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QtTest/QTest>

namespace {

const QStringList DataFiles = {"Planwacht.dat", "Planwacht_Herhaald.dat",
                               "Planwacht_Verjaardagen.dat"};

using SoundOnAlarm = PlanwachtFixture;

QAction *soundOnAlarmAction(const TPlanwachtForm &form)
{
    return form.findChild<QMenu *>("PopupMenu1")
        ->findChild<QMenu *>("Opties_HMnu")
        ->findChild<QAction *>("GeluidBijAlarm_Mnu");
}

TEST_F(SoundOnAlarm, IsCheckedAtFirstAndEachClickStoresTheChoiceInTheSettingsFile)
{
    TPlanwachtForm &form = start();
    QAction *item = soundOnAlarmAction(form);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isCheckable());
    EXPECT_TRUE(item->isChecked());
    QList<QByteArray> before;
    for (const QString &name : DataFiles)
        before << bytes(name);

    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(Core::Settings::soundOnAlarm(dir.path()));
    EXPECT_EQ(bytes("Planwacht.ini"), "[Alarm]\nSound=false\n");
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(Core::Settings::soundOnAlarm(dir.path()));

    for (int i = 0; i < DataFiles.size(); ++i)
        EXPECT_EQ(bytes(DataFiles[i]), before[i]) << DataFiles[i].toStdString();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SoundOnAlarm, ShowsWhatTheFileHoldsAtStartAndWhenTheMenuOpens)
{
    ASSERT_TRUE(Core::Settings::setSoundOnAlarm(dir.path(), false).ok);
    TPlanwachtForm &form = start();
    QAction *item = soundOnAlarmAction(form);
    EXPECT_FALSE(item->isChecked());

    // Changed outside the program meanwhile: the menu shows it once it opens.
    ASSERT_TRUE(Core::Settings::setSoundOnAlarm(dir.path(), true).ok);
    auto *options = child<QMenu>("PopupMenu1")->findChild<QMenu *>("Opties_HMnu");
    QTimer::singleShot(0, options, [options] { options->close(); });
    options->exec();
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(Core::Settings::soundOnAlarm(dir.path())) << "showing stores nothing";
}

TEST_F(SoundOnAlarm, AFileThatCannotBeWrittenIsReportedAndTheMarkShowsWhatHolds)
{
    TPlanwachtForm &form = start();
    // A folder in the file's place cannot be replaced by a file, even by the superuser.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Planwacht.ini"));
    QAction *item = soundOnAlarmAction(form);
    item->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("De instelling \"Geluid bij alarm\" kon niet worden "
                                       "bewaard: het bestand " +
                                       QDir::toNativeSeparators(path("Planwacht.ini"))))
        << messages[0].toStdString();
    EXPECT_TRUE(item->isChecked()) << "the sound is still on, and the mark says so";
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace
