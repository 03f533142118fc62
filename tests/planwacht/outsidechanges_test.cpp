// Planwacht and another program on the same files: outside changes are loaded by themselves,
// and Planwacht's own writes keep what the other program wrote.
#include "planwachtfixture.h"
#include "testrecords.h"

#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>

namespace {

using TestRecords::afspraak;

// Plays the other program by writing data files next to a running window, then compares the file
// on disk with the book in memory. An outside write reaches the window through the folder watcher,
// a save or the minute check, and the tests differ in which of these has to notice it first. Where
// the watcher is meant, the test polls while events run; for a save or a check it goes straight
// on, so that the call itself must reread the file.
const QString Afspraken = QStringLiteral("Planwacht.dat");
const QString Herhaald = QStringLiteral("Planwacht_Herhaald.dat");
const QString Verjaardagen = QStringLiteral("Planwacht_Verjaardagen.dat");
const QString Alarm = QStringLiteral("~Afspraken.tmp");
// The window's place heads the file, top before left: these lines stand for x 192, y 107.
const QStringList Header = {"107", "192"};

QStringList beschrijvingen(const QStringList &lines)
{
    QStringList out;
    // Two header lines, then five per record: date, alarm time, time, description, reported mark.
    // The first description is at 5, the next at 10; a file with only its header gives an empty
    // list.
    for (qsizetype i = 5; i < lines.size(); i += 5)
        out << lines.at(i);
    return out;
}

} // namespace

using LoadingOutsideChanges = PlanwachtFixture;

TEST_F(LoadingOutsideChanges, AnotherProgramsWriteIsLoadedByItself)
{
    write(Afspraken, Header + afspraak("Eigen", "0", "08-03-2004", "09:30", "09:00"));
    TPlanwachtForm &form = start();
    write(Afspraken,
          Header + afspraak("Eigen", "0", "08-03-2004", "09:30", "09:00") + afspraak("Van buiten", "0", "09-03-2004", "09:30", "09:00"));
    // The change comes in through the event loop, so the list is polled instead of read at once.
    QTRY_COMPARE_WITH_TIMEOUT(listed().size(), 2, 5000);
    EXPECT_EQ(beschrijvingen(book().afspraken()), QStringList({"Eigen", "Van buiten"}));
    EXPECT_EQ(form.pos(), QPoint(192, 107));
}

TEST_F(LoadingOutsideChanges, NotWhileADialogIsOpen)
{
    start();
    // Starts as true so that the test fails if the timer's lambda does not run.
    bool loadedDuringDialog = true;
    // Queued before exec() blocks, so it runs inside the box's own event loop; closing the box
    // there lets exec() return.
    QTimer::singleShot(0, [&] {
        write(Verjaardagen, {"07-03", "Anna"});
        QTest::qWait(1500); // the folder's change has long come in
        loadedDuringDialog = !book().verjaardagen().isEmpty();
        QApplication::activeModalWidget()->close();
    });
    QMessageBox open(QMessageBox::NoIcon, "Planwacht", "Een dialoog");
    open.exec();
    EXPECT_FALSE(loadedDuringDialog);
    QTRY_COMPARE_WITH_TIMEOUT(book().verjaardagen(), QStringList({"07-03", "Anna"}), 5000);
}

TEST_F(LoadingOutsideChanges, OwnChangesAreMadeOnWhatTheOtherProgramWrote)
{
    write(Afspraken, Header + afspraak("Eigen", "0", "08-03-2004", "09:30", "09:00"));
    start();
    // The watcher is not waited for: the write itself must see the change.
    write(Afspraken,
          Header + afspraak("Eigen", "0", "08-03-2004", "09:30", "09:00") + afspraak("Van buiten", "0", "09-03-2004", "09:30", "09:00"));

    // The new record is dated 01-03, before both records on disk, so it has to land in front of
    // them and not at the end.
    EXPECT_TRUE(saveAfspraken(Core::RecordChange::add(afspraak("Nieuw", "0", "01-03-2004", "09:30", "09:00"))));
    EXPECT_EQ(beschrijvingen(read(Afspraken)), QStringList({"Nieuw", "Eigen", "Van buiten"}));
    EXPECT_EQ(book().afspraken(), read(Afspraken));
    EXPECT_EQ(listed().size(), 3);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(LoadingOutsideChanges, AChangeToARecordThatIsGoneWritesNothingAndSaysSo)
{
    write(Afspraken, Header + afspraak("Eigen", "0", "08-03-2004", "09:30", "09:00") + afspraak("Tweede", "0", "09-03-2004", "09:30", "09:00"));
    start();
    const QStringList there = Header + afspraak("Tweede", "0", "09-03-2004", "09:30", "09:00");
    write(Afspraken, there);

    const QStringList old = afspraak("Eigen", "0", "08-03-2004", "09:30", "09:00");
    const QStringList added = afspraak("Eigen, later", "0", "08-03-2004", "09:30", "09:00");
    EXPECT_FALSE(saveAfspraken(Core::RecordChange::replace({old, 0}, added)));
    EXPECT_EQ(read(Afspraken), there);
    EXPECT_EQ(book().afspraken(), there);
    EXPECT_EQ(listed().size(), 1);
    EXPECT_EQ(messages, QStringList({"Een ander programma heeft 'Planwacht.dat' intussen "
                                     "gewijzigd, en wat je wilde wijzigen of verwijderen staat er "
                                     "niet meer in. Er is niets opgeslagen; de lijst toont nu wat "
                                     "er in het bestand staat."}));
}

TEST_F(LoadingOutsideChanges, AlarmMarksLandInWhatTheOtherProgramWrote)
{
    write(Afspraken, Header + afspraak("Nu", "0", "07-03-2004", "09:30", "09:00") + afspraak("Later", "0", "09-03-2004", "09:30", "09:00"));
    TPlanwachtForm &form = start(); // at 09:05 on 07-03-2004: "Nu" is reported at once
    EXPECT_EQ(read(Afspraken).at(6), "1");

    // Appended behind "Later", although its date comes first; the order is only put right when
    // Planwacht writes the file.
    write(Afspraken, read(Afspraken) + afspraak("Erbij", "0", "07-03-2004", "09:30", "09:00"));
    clock.moment = QDateTime(QDate(2004, 3, 7), QTime(9, 6, 1));
    form.Minuten_TimerTimer(); // loads the outside change first, then reports "Erbij"
    EXPECT_EQ(read(Alarm).last(), "Erbij");
    const QStringList after = read(Afspraken);
    EXPECT_EQ(beschrijvingen(after), QStringList({"Nu", "Erbij", "Later"}));
    // The marks sit at 6, 11 and 16. "Erbij" was added with its mark at 16 and moves to the second
    // place, so its mark must end up at 11 and leave "Later" at 0.
    EXPECT_EQ(QStringList({after.at(6), after.at(11), after.at(16)}), QStringList({"1", "1", "0"}));
}

TEST_F(LoadingOutsideChanges, ARecurringAppointmentIsDueOnceInItsMinute)
{
    // The alarm time 09:05 falls in the minute of the fixture's clock, 09:05:30, so start()
    // reports it.
    write(Herhaald, {"09:30", "09:05", "0", "Koffie"});
    TPlanwachtForm &form = start();
    ASSERT_EQ(read(Alarm).last(), "Koffie");
    QFile::remove(path(Alarm));

    form.HerlaadAlleLijsten_MnuClick(); // the same minute, checked again
    clock.moment = QDateTime(QDate(2004, 3, 7), QTime(9, 5, 59));
    form.Minuten_TimerTimer(); // a clock set back shows the same minute once more
    EXPECT_FALSE(QFile::exists(path(Alarm)));

    clock.moment = QDateTime(QDate(2004, 3, 8), QTime(9, 5, 1));
    form.Minuten_TimerTimer(); // the next day it is due again
    EXPECT_EQ(read(Alarm).last(), "Koffie");
}

TEST_F(LoadingOutsideChanges, AFileRemovedBetweenLoadAndSaveIsWrittenWholeAgain)
{
    write(Verjaardagen, {"07-03", "Anna"});
    TPlanwachtForm &form = start();
    QFile::remove(path(Verjaardagen));
    // saveAfspraken() is tied to the appointment file, so this birthday goes through saveChange()
    // itself. Anna is no longer on disk and has to come from the book in memory.
    EXPECT_TRUE(saveChange(&form, book(), Core::AppointmentBook::Verjaardagen, Core::RecordChange::add({"01-01", "Jan"})));
    EXPECT_EQ(read(Verjaardagen), QStringList({"01-01", "Jan", "07-03", "Anna"}));
    EXPECT_TRUE(errors.isEmpty());
}
