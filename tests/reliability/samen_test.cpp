// Planwacht and PlanwachtBackup take turns on one "Planwacht.dat", each through its own save
// paths and from what it last saw, for many random changes: no record is ever lost or doubled.
#include "tweeprogrammas.h"
#include "maskedfield.h"
#include "recordlist.h"
#include "records.h"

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
using Sleutel = QStringList;
// Drops the fifth line, the flag. The minute clock may turn it from "0" to "1" without the
// expected counts having to change.
Sleutel sleutel(const QStringList &record)
{
    return record.mid(0, 4);
}

// Counts records regardless of their order, so sorting the file makes no difference. Equal records
// share one key with a higher count, and a key that does not occur has no entry.
QMap<Sleutel, int> telling(const QStringList &lines)
{
    QMap<Sleutel, int> records;
    const Core::RecordLayout a = Core::Layouts::Afspraken;
    for (int i = 0; i < a.completeRecordCount(lines.size()); ++i)
        ++records[sleutel(Core::recordLines(lines, a, i))];
    return records;
}

class Samen : public TweeProgrammas
{
protected:
    // Reads from disk at each call, so the check sees what was really stored and not what either
    // program has in memory.
    QStringList bestand() const { return Core::LineFile::load(dir.filePath("Planwacht.dat")); }
};

TEST_F(Samen, TakingTurnsLosesAndDoublesNoRecord)
{
    // A fixed seed gives the same series of random numbers in every run, so a failing step can be
    // looked for again.
    QRandomGenerator rng(20041225);
    int volgnummer = 0;
    // The serial number gives each new record a key of its own: R0, R1 and so on. Upper bounds are
    // exclusive, so days run from 01 to 28 and hours from 08 to 17.
    auto nieuw = [&] {
        return QStringList{QString::asprintf("%02d-03-2004", rng.bounded(1, 29)),
                           QString::asprintf("%02d:00", rng.bounded(8, 18)), "18:30",
                           QStringLiteral("R%1").arg(volgnummer++), "0"};
    };
    QStringList start = {"107", "192"};
    for (int i = 0; i < 6; ++i)
        start << nieuw();
    Core::LineFile::save(dir.filePath("Planwacht.dat"), start);
    // One header line and R6 to R9. These are not in the expected counts until step "bk+" copies
    // them into the source.
    QStringList reserve = {Core::BackupKop};
    for (int i = 0; i < 4; ++i)
        reserve << nieuw();
    Core::LineFile::save(dir.filePath("reserve.bak"), reserve);

    // Earlier than any time a record can have, so nothing is due when Planwacht starts.
    klok.moment = QDateTime(QDate(2004, 3, 1), QTime(7, 0, 1));
    TPlanwachtForm &pw = startPlanwacht();
    startBackup();
    auto *bronList = backup->findChild<RecordList *>("BronList");
    auto *backupList = backup->findChild<RecordList *>("BackupList");
    auto *file1 = backup->findChild<QListWidget *>("File1");
    file1->setCurrentItem(file1->findItems("reserve.bak", Qt::MatchExactly).first());
    ASSERT_EQ(backupList->count(), 4);

    QMap<Sleutel, int> verwacht = telling(start);
    auto plus = [&](const QStringList &r) { ++verwacht[sleutel(r)]; };
    // A key that reaches zero is removed, because telling() never yields zero counts and the maps
    // would differ. A key that was not expected drops to -1 and stays, so the comparison fails.
    auto min = [&](const QStringList &r) {
        if (--verwacht[sleutel(r)] == 0)
            verwacht.remove(sleutel(r));
    };
    const Core::RecordLayout a = Core::Layouts::Afspraken;
    QStringList gedaan;

    for (int stap = 0; stap < 400; ++stap) {
        meldingen.clear();
        // Both counts come from what each program holds now, which may lag behind the file. They
        // bound the random row; at zero the step is skipped, but the file is still checked.
        const int pwAantal = a.completeRecordCount(pw.book().afspraken().size());
        const int bkAantal = bronList->count();
        switch (rng.bounded(9)) {
        case 0: { // Planwacht: a new appointment
            const QStringList r = nieuw();
            if (pw.BewaarAfspraken(Core::RecordChange::add(r)))
                plus(r);
            gedaan << "pw+";
            break;
        }
        case 1: { // Planwacht: an appointment changed (and so not reported yet)
            if (pwAantal == 0)
                break;
            const int k = rng.bounded(pwAantal);
            // Taken from Planwacht's own memory, so the save has to find the record in a file that
            // the other program may have changed since.
            const Core::RecordRef oud = Core::recordRef(pw.book().afspraken(), a, k);
            QStringList anders = oud.lines;
            anders[3] = anders[3] + "'";
            anders[4] = "0";
            // The description is part of the key, so R5 becoming R5' takes one key away and adds
            // another. A refused save leaves the expected counts alone.
            if (pw.BewaarAfspraken(Core::RecordChange::replace(oud, anders))) {
                min(oud.lines);
                plus(anders);
            }
            gedaan << "pw~";
            break;
        }
        case 2: { // Planwacht: an appointment deleted
            if (pwAantal == 0)
                break;
            const int k = rng.bounded(pwAantal);
            const Core::RecordRef oud = Core::recordRef(pw.book().afspraken(), a, k);
            if (pw.BewaarAfspraken(Core::RecordChange::remove(oud)))
                min(oud.lines);
            gedaan << "pw-";
            break;
        }
        case 3: // Planwacht: the minute clock, which marks what has become due
            // Moves on one to three hours. Only flags change, so the expected counts stay as they
            // are.
            klok.moment = klok.moment.addSecs(rng.bounded(1, 4) * 3600);
            pw.Minuten_TimerTimer();
            gedaan << "pw!";
            break;
        case 4: { // PlanwachtBackup: a backup record copied into the source
            backupList->setCurrentRow(rng.bounded(backupList->count()));
            // Read before the click. Copying the same row twice is allowed and raises its count to
            // two.
            const QStringList r = Core::recordLines(backup->backupHList(), Core::Layouts::Backup,
                                                    backupList->currentRow());
            backup->Toevoegen2_BtnClick();
            if (!weg())
                plus(r);
            gedaan << "bk+";
            break;
        }
        case 5: { // PlanwachtBackup: a source record deleted
            if (bkAantal == 0)
                break;
            bronList->setCurrentRow(rng.bounded(bkAantal));
            // Read before the delete, since afterwards the row may be gone or hold another record.
            const QStringList r = Core::recordLines(backup->bronHList(), a, bronList->currentRow());
            backup->VerwijderBron_BtnClick();
            if (!weg())
                min(r);
            gedaan << "bk-";
            break;
        }
        case 6: { // PlanwachtBackup: a source record edited
            if (bkAantal == 0)
                break;
            bronList->setCurrentRow(rng.bounded(bkAantal));
            const QStringList r = Core::recordLines(backup->bronHList(), a, bronList->currentRow());
            // Set up before the click, because the modal dialog keeps Wijzigen_BtnClick from
            // returning. The timer fires in the dialog's event loop, adds the star and confirms
            // with Return.
            QTimer::singleShot(0, [] {
                QWidget *dialog = QApplication::activeModalWidget();
                auto *beschrijving = dialog->findChild<QLineEdit *>("Beschrijving");
                beschrijving->setText(beschrijving->text() + "*");
                QTest::keyClick(beschrijving, Qt::Key_Return);
            });
            backup->Wijzigen_BtnClick();
            if (!weg()) {
                // Repeats the dialog's edit on the copy, so that the old key goes and the starred
                // one comes.
                QStringList nu = r;
                nu[3] += "*";
                min(r);
                plus(nu);
            }
            gedaan << "bk~";
            break;
        }
        case 7: // PlanwachtBackup: the source sorted
            backup->Sorteer1_BtnClick();
            weg();
            gedaan << "bk^";
            break;
        default: // now and then each program gets to see the other's writes
            // Waits 0 or 20 milliseconds while events are handled.
            QTest::qWait(rng.bounded(2) * 20);
            gedaan << "wacht";
            break;
        }
        const QStringList lines = bestand();
        // Two header lines and five per record: the 32 lines at the start give 30 % 5 = 0. A
        // remainder means a record was cut, which counting complete records would not show.
        ASSERT_EQ((lines.size() - 2) % 5, 0) << gedaan.join(' ').toStdString();
        // Checked after every step, so the first wrong one ends the test with the steps so far and
        // both sets of counts.
        if (telling(lines) != verwacht) {
            QStringList beschrijving;
            for (auto it = verwacht.begin(); it != verwacht.end(); ++it)
                beschrijving << it.key().join('|') + "x" + QString::number(it.value());
            beschrijving << "--- file:";
            const auto inFile = telling(lines);
            for (auto it = inFile.begin(); it != inFile.end(); ++it)
                beschrijving << it.key().join('|') + "x" + QString::number(it.value());
            FAIL() << "after step " << stap << ": " << gedaan.join(' ').toStdString() << "\n"
                   << beschrijving.join('\n').toStdString();
        }
    }
    // Never cleared in the loop, so this covers all 400 steps.
    EXPECT_TRUE(fouten.isEmpty()) << fouten.join('\n').toStdString();
    // Guards against a run that passed with hardly any records left to lose.
    EXPECT_GT(verwacht.size(), 3);
}

} // namespace
