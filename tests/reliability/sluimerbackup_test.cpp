// Belmelder puts alarms off while PlanwachtBackup, in a process of its own, copies records into
// the same "Planwacht.dat": both write at the same moment, and every record of both ends up in
// the file, as often as it was written.
#include "AlarmSoundRepeater.h"
#include "BelmelderFrm.h"

#include "application.h"
#include "clock.h"
#include "linefile.h"
#include "messages.h"
#include "records.h"
#include "sluimer.h"
#include "testrecords.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

struct SetClock : Core::Clock
{
    QDateTime now() const override { return QDateTime(QDate(2004, 3, 7), QTime(23, 55, 20)); }
};

long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// How often each record (by its lines without the flag) is in the file.
QMap<QStringList, int> records(const QStringList &lines)
{
    QMap<QStringList, int> count;
    const Core::RecordLayout layout = Core::Layouts::Afspraken;
    for (int i = 0; i < layout.completeRecordCount(lines.size()); ++i)
        ++count[Core::recordLines(lines, layout, i).mid(0, 4)];
    return count;
}

// The next line the process writes, waiting for it as long as it may take.
QString lineFrom(QProcess &process)
{
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(60'000))
            return {};
    }
    return QString::fromUtf8(process.readLine()).trimmed();
}

TEST(SluimerWhileBackupWrites, SnoozingWhileTheBackupToolWritesTheSameFileLosesNothing)
{
    constexpr int Alarms = 60;
    constexpr int Backups = 20;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList header = {"300", "200"};
    const QList<QStringList> own = {
        TestRecords::afspraak("Eerste", "1", "01-03-2004", "09:30", "09:00"),
        TestRecords::afspraak("Tweede", "1", "07-03-2004", "23:59", "23:55"),
        TestRecords::afspraak("Derde", "0", "09-03-2004", "09:30", "09:00"),
    };
    QStringList afspraken = header;
    for (const QStringList &record : own)
        afspraken += record;
    QStringList backup = {Core::BackupHeader};
    for (int i = 0; i < Backups; ++i)
        backup += TestRecords::afspraak(QStringLiteral("Kopie %1").arg(i), "0", "15-03-2004", "09:30", "09:00");
    QStringList alarms;
    for (int i = 0; i < Alarms; ++i)
        alarms += QStringList{"07-03-2004", "23:55", "23:59", QStringLiteral("Alarm %1").arg(i)};
    Core::LineFile::save(dir.filePath("Planwacht.dat"), afspraken);
    Core::LineFile::save(dir.filePath("reserve.bak"), backup);
    Core::LineFile::save(dir.filePath("~Afspraken.tmp"), alarms);

    QProcess backupTool;
    backupTool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    backupTool.start(QStringLiteral(BACKUP_WRITER), {dir.path(), "reserve.bak", "stop"});
    ASSERT_TRUE(backupTool.waitForStarted()) << backupTool.errorString().toStdString();
    ASSERT_EQ(lineFrom(backupTool), "klaar");

    QStringList messages;
    Ui::Messages::setHook([&](const Ui::MessageRequest &request) {
        messages << request.text;
        return QVariant();
    });
    SetClock clock;
    TBelmelderForm form(dir.path());
    form.setBeeper([] {});
    form.alarmSound()->setLoader([](QObject *) { return nullptr; });
    form.setClock(clock);
    form.show();
    auto *list = form.findChild<QListWidget *>("AfsprakenList");
    auto *sluimer = form.findChild<QToolButton *>("Sluimer_Btn");
    ASSERT_EQ(list->count(), Alarms);

    // The backup tool writes from before the first snooze until after the last.
    backupTool.write("start\n");
    ASSERT_EQ(lineFrom(backupTool), "begonnen");
    const long long begin = nowNs();
    while (list->count() > 0 && messages.isEmpty())
        sluimer->click();
    const long long end = nowNs();
    Ui::Messages::setHook({});
    QFile(dir.filePath("stop")).open(QIODevice::WriteOnly);

    QStringList told;
    QString line;
    while (!(line = lineFrom(backupTool)).isEmpty() && !line.startsWith("schreef"))
        told << line;
    ASSERT_TRUE(backupTool.waitForFinished(60'000));
    EXPECT_EQ(backupTool.exitCode(), 0);
    EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_FALSE(form.isVisible()) << "every alarm was put off";

    // Some of the backup tool's writes began while Belmelder was writing: one of the two then
    // waited for the other's lock and wrote on what the other had written.
    const QStringList moments = line.split(' ').mid(1);
    const auto during = std::count_if(moments.begin(), moments.end(), [&](const QString &m) {
        return m.toLongLong() > begin && m.toLongLong() < end;
    });
    EXPECT_GT(during, 0) << moments.size() << " writes, none begun while Belmelder wrote";

    // Every record once, each backup record as often as it was copied, each alarm put off.
    QMap<QStringList, int> expected;
    for (const QStringList &record : own)
        expected[record.mid(0, 4)] = 1;
    for (int copy = 0; copy < moments.size(); ++copy)
        ++expected[Core::recordLines(backup, Core::Layouts::Backup, copy % Backups).mid(0, 4)];
    for (int i = 0; i < Alarms; ++i) {
        const QStringList entry = Core::recordLines(alarms, Core::Layouts::Alarm, i);
        expected[Core::Sluimer::afspraak(entry, clock.now(), Core::Sluimer::DefaultMinutes)
                     .mid(0, 4)] = 1;
    }
    const QStringList file = Core::LineFile::load(dir.filePath("Planwacht.dat"));
    EXPECT_EQ(file.mid(0, 2), header);
    EXPECT_EQ((file.size() - 2) % 5, 0) << "whole records only";
    EXPECT_EQ(records(file), expected);
}

} // namespace
