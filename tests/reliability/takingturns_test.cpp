// Planwacht and PlanwachtBackup take turns on one "Planwacht.dat", each through its own save
// paths and from what it last saw, for many random changes: no record is ever lost or doubled.
#include "maskedfield.h"
#include "recordlist.h"
#include "records.h"
#include "twoprograms.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// A record as the test counts it: its flag may change under it, it stays the same record.
using RecordIdentity = QStringList;
// Keeps date, both times and description and drops the fifth line, the flag. The minute clock in
// case 3 may set that flag, and a record compared with it would then count as one lost and another
// gained.
RecordIdentity identityOf(const QStringList &record)
{
    return record.mid(0, 4);
}

// Counts copies per identity, so a doubled record shows as 2 and a lost one as a missing key. The
// order of records plays no part, which lets the sort in case 7 leave the tally equal. A cut-off
// last record is not counted here; the check on the number of lines in the test catches that.
QMap<RecordIdentity, int> tally(const QStringList &lines)
{
    QMap<RecordIdentity, int> records;
    const Core::RecordLayout a = Core::Layouts::Afspraken;
    for (int i = 0; i < a.completeRecordCount(lines.size()); ++i)
        ++records[identityOf(Core::recordLines(lines, a, i))];
    return records;
}

class TakingTurns : public TwoPrograms
{
protected:
    // Reads the file from disk again at each call, so the test judges what was written and not
    // what either program holds in memory.
    QStringList appointmentsFile() const { return Core::LineFile::load(dir.filePath("Planwacht.dat")); }
};

TEST_F(TakingTurns, TakingTurnsLosesAndDoublesNoRecord)
{
    // A fixed seed gives the same choices at each run, so a failing row of steps can be repeated.
    QRandomGenerator rng(20041225);
    int sequence = 0;
    // The upper bounds are exclusive: days 01 to 28, hours 08 to 17. The running number makes each
    // new record's identity unique, so two equal identities can come only from copying one backup
    // record more than once.
    auto added = [&] {
        return QStringList{QString::asprintf("%02d-03-2004", rng.bounded(1, 29)),
                           QString::asprintf("%02d:00", rng.bounded(8, 18)), "18:30",
                           QStringLiteral("R%1").arg(sequence++), "0"};
    };
    // Two lines come before the records, then five lines for each: 2 + 6 * 5 = 32 at the start.
    QStringList start = {"107", "192"};
    for (int i = 0; i < 6; ++i)
        start << added();
    Core::LineFile::save(dir.filePath("Planwacht.dat"), start);
    QStringList reserve = {Core::BackupHeader};
    for (int i = 0; i < 4; ++i)
        reserve << added();
    Core::LineFile::save(dir.filePath("reserve.bak"), reserve);

    // An hour before the earliest alarm time that can be drawn, 08:00 on 1 March, so nothing is
    // due yet when Planwacht starts.
    clock.moment = QDateTime(QDate(2004, 3, 1), QTime(7, 0, 1));
    TPlanwachtForm &pw = startPlanwacht();
    startBackup();
    auto *bronList = backup->findChild<RecordList *>("BronList");
    auto *backupList = backup->findChild<RecordList *>("BackupList");
    auto *file1 = backup->findChild<QListWidget *>("File1");
    // Choosing the file fills the backup pane. No step takes a record out of that pane, so case 4
    // can draw a row without first checking for an empty list.
    file1->setCurrentItem(file1->findItems("reserve.bak", Qt::MatchExactly).first());
    ASSERT_EQ(backupList->count(), 4);

    // The test's own account of what the file must hold. It changes only when a program reports
    // its action as done, not by reading the file back.
    QMap<RecordIdentity, int> expected = tally(start);
    auto plus = [&](const QStringList &r) {
        ++expected[identityOf(r)];
    };
    // A count of 0 has to leave the map, because a key with 0 is not equal to a missing key and
    // the comparison with the tally would fail. Taking away an identity that is not there leaves
    // -1, which fails it too.
    auto min = [&](const QStringList &r) {
        if (--expected[identityOf(r)] == 0)
            expected.remove(identityOf(r));
    };
    const Core::RecordLayout a = Core::Layouts::Afspraken;
    QStringList done;

    for (int step = 0; step < 400; ++step) {
        // Messages left by a Planwacht step would otherwise be read by isGone() as a refusal of
        // the next PlanwachtBackup action.
        messages.clear();
        // Both counts come from what each program last saw, which may be behind the file. The
        // steps choose from these old views on purpose.
        const int planwachtCount = a.completeRecordCount(planwacht->book.afspraken().size());
        const int backupCount = bronList->count();
        switch (rng.bounded(9)) {
        case 0: { // Planwacht: a new appointment
            const QStringList r = added();
            if (saveAfspraken(Core::RecordChange::add(r)))
                plus(r);
            done << "pw+";
            break;
        }
        case 1: { // Planwacht: an appointment changed (and so not reported yet)
            if (planwachtCount == 0)
                break;
            const int k = rng.bounded(planwachtCount);
            const Core::RecordRef old = Core::recordRef(planwacht->book.afspraken(), a, k);
            QStringList other = old.lines;
            // The longer description gives the record a new identity: R3 becomes R3', so one is
            // taken off the account and the other put on.
            other[3] = other[3] + "'";
            other[4] = "0";
            if (saveAfspraken(Core::RecordChange::replace(old, other))) {
                min(old.lines);
                plus(other);
            }
            done << "pw~";
            break;
        }
        case 2: { // Planwacht: an appointment deleted
            if (planwachtCount == 0)
                break;
            const int k = rng.bounded(planwachtCount);
            const Core::RecordRef old = Core::recordRef(planwacht->book.afspraken(), a, k);
            if (saveAfspraken(Core::RecordChange::remove(old)))
                min(old.lines);
            done << "pw-";
            break;
        }
        case 3: // Planwacht: the minute clock, which marks what has become due
            // One to three hours ahead, never back. Marks change only the flag, so the expected
            // tally stays as it is.
            clock.moment = clock.moment.addSecs(rng.bounded(1, 4) * 3600);
            pw.Minuten_TimerTimer();
            done << "pw!";
            break;
        case 4: { // PlanwachtBackup: a backup record copied into the source
            backupList->setCurrentRow(rng.bounded(backupList->count()));
            // Read before the click, while the current row still names the chosen record.
            const QStringList r = Core::recordLines(backup->backupHList(), Core::Layouts::Backup,
                                                    backupList->currentRow());
            backup->Toevoegen2_BtnClick();
            if (!isGone())
                plus(r);
            done << "bk+";
            break;
        }
        case 5: { // PlanwachtBackup: a source record deleted
            if (backupCount == 0)
                break;
            bronList->setCurrentRow(rng.bounded(backupCount));
            // After the deletion the same row would name another record, so the lines are kept
            // first.
            const QStringList r = Core::recordLines(backup->bronHList(), a, bronList->currentRow());
            backup->VerwijderBron_BtnClick();
            if (!isGone())
                min(r);
            done << "bk-";
            break;
        }
        case 6: { // PlanwachtBackup: a source record edited
            if (backupCount == 0)
                break;
            bronList->setCurrentRow(rng.bounded(backupCount));
            const QStringList r = Core::recordLines(backup->bronHList(), a, bronList->currentRow());
            // Queued before the button handler runs, because the modal dialog holds this function
            // up until it closes. The dialog's own event loop runs the lambda, which types the
            // star and closes it with Return.
            QTimer::singleShot(0, [] {
                QWidget *dialog = QApplication::activeModalWidget();
                auto *beschrijving = dialog->findChild<QLineEdit *>("Beschrijving");
                beschrijving->setText(beschrijving->text() + "*");
                QTest::keyClick(beschrijving, Qt::Key_Return);
            });
            backup->Wijzigen_BtnClick();
            if (!isGone()) {
                QStringList now = r;
                now[3] += "*";
                min(r);
                plus(now);
            }
            done << "bk~";
            break;
        }
        case 7: // PlanwachtBackup: the source sorted
            backup->Sorteer1_BtnClick();
            // The answer is dropped: sorted or refused, the records stay the same ones.
            isGone();
            done << "bk^";
            break;
        default: // now and then each program gets to see the other's writes
            QTest::qWait(rng.bounded(2) * 20);
            done << "wacht";
            break;
        }
        const QStringList lines = appointmentsFile();
        // The tally skips an incomplete last record, so a file cut off halfway through one has to
        // be caught here.
        ASSERT_EQ((lines.size() - 2) % 5, 0) << done.join(' ').toStdString();
        if (tally(lines) != expected) {
            // Both lists come out sorted by identity, so they can be laid side by side.
            QStringList beschrijving;
            for (auto it = expected.begin(); it != expected.end(); ++it)
                beschrijving << it.key().join('|') + "x" + QString::number(it.value());
            beschrijving << "--- file:";
            const auto inTheFile = tally(lines);
            for (auto it = inTheFile.begin(); it != inTheFile.end(); ++it)
                beschrijving << it.key().join('|') + "x" + QString::number(it.value());
            FAIL() << "after step " << step << ": " << done.join(' ').toStdString() << "\n"
                   << beschrijving.join('\n').toStdString();
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // Guards against a run that passes because hardly any records were left to lose.
    EXPECT_GT(expected.size(), 3);
}

} // namespace
