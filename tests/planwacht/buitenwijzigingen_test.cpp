// Planwacht and another program on the same files: outside changes are loaded by themselves,
// and Planwacht's own writes keep what the other program wrote.
#include "planwachtfixture.h"

#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>

namespace {

const QString Afspraken = QStringLiteral("Planwacht.dat");
const QString Herhaald = QStringLiteral("Planwacht_Herhaald.dat");
const QString Verjaardagen = QStringLiteral("Planwacht_Verjaardagen.dat");
const QString Alarm = QStringLiteral("~Afspraken.tmp");
// The file opens with the window's top and left: 107 and 192 put the form at x 192, y 107.
const QStringList Kop = {"107", "192"};

QStringList afspraak(const QString &datum, const QString &beschrijving, const QString &vlag = "0")
{
    // An appointment takes five lines. The last is the alarm mark, which goes from 0 to 1 once the
    // alarm has been given.
    return {datum, "09:00", "09:30", beschrijving, vlag};
}

QStringList beschrijvingen(const QStringList &lines)
{
    QStringList out;
    // Two header lines and three fields come before the first description, so it is at index 5 and
    // the next ones are at 10, 15 and so on.
    for (qsizetype i = 5; i < lines.size(); i += 5)
        out << lines.at(i);
    return out;
}

} // namespace

using Buitenwijzigingen = PlanwachtFixture;

TEST_F(Buitenwijzigingen, AnotherProgramsWriteIsLoadedByItself)
{
    write(Afspraken, Kop + afspraak("08-03-2004", "Eigen"));
    TPlanwachtForm &form = start();
    write(Afspraken, Kop + afspraak("08-03-2004", "Eigen") + afspraak("09-03-2004", "Van buiten"));
    // The change arrives through the event loop, so the check is repeated for up to 5 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(form.AfsprakenRegels->stringList().size(), 2, 5000);
    EXPECT_EQ(beschrijvingen(form.book().afspraken()), QStringList({"Eigen", "Van buiten"}));
    EXPECT_EQ(form.pos(), QPoint(192, 107));
}

TEST_F(Buitenwijzigingen, NotWhileADialogIsOpen)
{
    TPlanwachtForm &form = start();
    // Starting at true makes the test fail if the lambda never runs.
    bool geladenTijdensDialoog = true;
    QTimer::singleShot(0, [&] {
        write(Verjaardagen, {"07-03", "Anna"});
        QTest::qWait(1500); // the folder's change has long come in
        geladenTijdensDialoog = !form.book().verjaardagen().isEmpty();
        QApplication::activeModalWidget()->close();
    });
    QMessageBox open(QMessageBox::NoIcon, "Planwacht", "Een dialoog");
    open.exec();
    EXPECT_FALSE(geladenTijdensDialoog);
    // Once the dialog is closed, the change that was held back must load without a further write.
    QTRY_COMPARE_WITH_TIMEOUT(form.book().verjaardagen(), QStringList({"07-03", "Anna"}), 5000);
}

TEST_F(Buitenwijzigingen, OwnChangesAreMadeOnWhatTheOtherProgramWrote)
{
    write(Afspraken, Kop + afspraak("08-03-2004", "Eigen"));
    TPlanwachtForm &form = start();
    // The watcher is not waited for: the write itself must see the change.
    write(Afspraken, Kop + afspraak("08-03-2004", "Eigen") + afspraak("09-03-2004", "Van buiten"));

    EXPECT_TRUE(form.BewaarAfspraken(Core::RecordChange::add(afspraak("01-03-2004", "Nieuw"))));
    EXPECT_EQ(beschrijvingen(read(Afspraken)), QStringList({"Nieuw", "Eigen", "Van buiten"}));
    // After the save the book and the file must be the same, or the next change would be made on
    // an outdated list.
    EXPECT_EQ(form.book().afspraken(), read(Afspraken));
    EXPECT_EQ(form.AfsprakenRegels->stringList().size(), 3);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Buitenwijzigingen, AChangeToARecordThatIsGoneWritesNothingAndSaysSo)
{
    write(Afspraken, Kop + afspraak("08-03-2004", "Eigen") + afspraak("09-03-2004", "Tweede"));
    TPlanwachtForm &form = start();
    const QStringList daar = Kop + afspraak("09-03-2004", "Tweede");
    write(Afspraken, daar);

    const QStringList oud = afspraak("08-03-2004", "Eigen");
    const QStringList nieuw = afspraak("08-03-2004", "Eigen, later");
    // The record to replace is given by its whole old contents, so the save can tell that it has
    // gone even though another one is now in its place.
    EXPECT_FALSE(form.BewaarAfspraken(Core::RecordChange::replace({oud, 0}, nieuw)));
    EXPECT_EQ(read(Afspraken), daar);
    EXPECT_EQ(form.book().afspraken(), daar);
    EXPECT_EQ(form.AfsprakenRegels->stringList().size(), 1);
    EXPECT_EQ(messages, QStringList({"Een ander programma heeft 'Planwacht.dat' intussen "
                                     "gewijzigd, en wat je wilde wijzigen of verwijderen staat er "
                                     "niet meer in. Er is niets opgeslagen; de lijst toont nu wat "
                                     "er in het bestand staat."}));
}

TEST_F(Buitenwijzigingen, AlarmMarksLandInWhatTheOtherProgramWrote)
{
    write(Afspraken, Kop + afspraak("07-03-2004", "Nu") + afspraak("09-03-2004", "Later"));
    TPlanwachtForm &form = start(); // at 09:05 on 07-03-2004: "Nu" is reported at once
    // Index 6 is the mark of the first record: two header lines plus four fields come before it.
    EXPECT_EQ(read(Afspraken).at(6), "1");

    write(Afspraken, read(Afspraken) + afspraak("07-03-2004", "Erbij"));
    clock.moment = QDateTime(QDate(2004, 3, 7), QTime(9, 6, 1));
    form.Minuten_TimerTimer(); // loads the outside change first, then reports "Erbij"
    EXPECT_EQ(read(Alarm).last(), "Erbij");
    const QStringList na = read(Afspraken);
    EXPECT_EQ(beschrijvingen(na), QStringList({"Nu", "Later", "Erbij"}));
    // The marks are at 6, 11 and 16. "Later" is dated two days on, so its mark stays 0.
    EXPECT_EQ(QStringList({na.at(6), na.at(11), na.at(16)}), QStringList({"1", "0", "1"}));
}

TEST_F(Buitenwijzigingen, ARecurringAppointmentIsDueOnceInItsMinute)
{
    write(Herhaald, {"09:30", "09:05", "0", "Koffie"});
    TPlanwachtForm &form = start();
    ASSERT_EQ(read(Alarm).last(), "Koffie");
    // With the alarm file gone, its return would show a second alarm.
    QFile::remove(path(Alarm));

    form.HerlaadAlleLijsten_MnuClick(); // the same minute, checked again
    clock.moment = QDateTime(QDate(2004, 3, 7), QTime(9, 5, 59));
    form.Minuten_TimerTimer(); // a clock set back shows the same minute once more
    EXPECT_FALSE(QFile::exists(path(Alarm)));

    // The time of day is the same minute as at the first alarm, so only the new date can make it
    // due again.
    clock.moment = QDateTime(QDate(2004, 3, 8), QTime(9, 5, 1));
    form.Minuten_TimerTimer(); // the next day it is due again
    EXPECT_EQ(read(Alarm).last(), "Koffie");
}

TEST_F(Buitenwijzigingen, AFileRemovedBetweenLoadAndSaveIsWrittenWholeAgain)
{
    write(Verjaardagen, {"07-03", "Anna"});
    TPlanwachtForm &form = start();
    QFile::remove(path(Verjaardagen));
    EXPECT_TRUE(form.BewaarVerjaardagen(Core::RecordChange::add({"01-01", "Jan"})));
    // The missing file is not taken as a removal of its records: Anna comes from the list loaded
    // at the start.
    EXPECT_EQ(read(Verjaardagen), QStringList({"01-01", "Jan", "07-03", "Anna"}));
    EXPECT_TRUE(errors.isEmpty());
}
