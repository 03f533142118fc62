// The appointment book: the alarm check's bookkeeping over a run, and marks that survive another
// program's write.
#include "appointmentbook.h"
#include "errors.h"
#include "linefile.h"
#include "testrecords.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Core;
using namespace TestRecords;

namespace {

constexpr int Saturday = 7;

QStringList beschrijvingen(const AlarmCheck &check)
{
    QStringList out;
    for (qsizetype i = 3; i < check.alarmList.size(); i += 4)
        out << check.alarmList.at(i);
    return out;
}

class AppointmentBookTest : public testing::Test
{
protected:
    void open(const QStringList &afspraken, const QStringList &herhaald = {},
              const QStringList &verjaardagen = {})
    {
        LineFile::save(dir.filePath("Planwacht.dat"), afspraken);
        LineFile::save(dir.filePath("Planwacht_Herhaald.dat"), herhaald);
        LineFile::save(dir.filePath("Planwacht_Verjaardagen.dat"), verjaardagen);
        book.setFolder(dir.path());
        for (auto list : {AppointmentBook::Afspraken, AppointmentBook::Herhaald,
                          AppointmentBook::Verjaardagen})
            book.load(list);
    }
    QString handOff() const { return dir.filePath("~Afspraken.tmp"); }

    QTemporaryDir dir;
    AppointmentBook book;
};

} // namespace

TEST_F(AppointmentBookTest, HolidaysAtTheFirstCheckOfEachDayAndRecurringOnceInItsMinute)
{
    open(afsprakenBestand({}), {"08:00", "08:00", "0", "Elke dag"}, {"25-12", "Jan"});
    EXPECT_EQ(beschrijvingen(book.check({"25-12-2004", "08:00", Saturday})),
              QStringList({"1e Kerstdag", "Verjaardag Jan", "Elke dag"}));
    // The same minute again (a reload, a clock set back): nothing new.
    EXPECT_TRUE(book.check({"25-12-2004", "08:00", Saturday}).alarmList.isEmpty());
    EXPECT_TRUE(book.check({"25-12-2004", "08:01", Saturday}).alarmList.isEmpty());
    // A Planwacht that runs on into the next day.
    EXPECT_EQ(beschrijvingen(book.check({"26-12-2004", "00:00", 1})),
              QStringList({"2e Kerstdag"}));
    EXPECT_EQ(beschrijvingen(book.check({"26-12-2004", "08:00", 1})), QStringList({"Elke dag"}));
}

// Another program removed one of the due appointments just before the marks were written: the
// others are marked all the same, so the next check does not report them a second time.
TEST_F(AppointmentBookTest, MarksOfTheDueAppointmentsThatRemainAreWritten)
{
    const QStringList a = afspraak("Alfa"), b = afspraak("Bravo"), c = afspraak("Charlie");
    open(afsprakenBestand({a, b, c}));
    const AlarmCheck check = book.check({"07-03-2004", "09:00", 1});
    ASSERT_EQ(check.gemeld, QList<int>({0, 1, 2}));
    LineFile::save(dir.filePath("Planwacht.dat"), afsprakenBestand({a, c}));

    QSignalSpy changed(&book, &AppointmentBook::changed);
    book.handOff(check, handOff());
    const QStringList expected =
        afsprakenBestand({afspraak("Alfa", "07-03-2004", "1"), afspraak("Charlie", "07-03-2004", "1")});
    EXPECT_EQ(LineFile::load(dir.filePath("Planwacht.dat")), expected);
    EXPECT_EQ(book.afspraken(), expected);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(LineFile::load(handOff()).size(), 12);
    EXPECT_TRUE(book.check({"07-03-2004", "09:01", 1}).alarmList.isEmpty());
}

// A hand-off that cannot be written loses no alarm: nothing is marked, and the day's holidays
// come again with the next check.
TEST_F(AppointmentBookTest, AFailedHandOffMarksNothing)
{
    open(afsprakenBestand({afspraak("Alfa", "25-12-2004")}));
    const AlarmCheck check = book.check({"25-12-2004", "09:00", Saturday});
    EXPECT_THROW(book.handOff(check, dir.filePath("geen map/~Afspraken.tmp")), PlatformError);
    EXPECT_EQ(book.afspraken(), afsprakenBestand({afspraak("Alfa", "25-12-2004")}));
    EXPECT_EQ(beschrijvingen(book.check({"25-12-2004", "09:01", Saturday})),
              QStringList({"1e Kerstdag", "Alfa"}));
}

TEST_F(AppointmentBookTest, ChangesPutAppointmentsAndBirthdaysInTheirOrder)
{
    open(afsprakenBestand({afspraak("Later", "09-03-2004")}), {"10:00", "09:50", "0", "B"},
         {"31-01", "Jan"});
    book.apply(AppointmentBook::Afspraken, RecordChange::add(afspraak("Eerder", "08-03-2004")));
    EXPECT_EQ(book.afspraken(), afsprakenBestand({afspraak("Eerder", "08-03-2004"),
                                                  afspraak("Later", "09-03-2004")}));
    book.apply(AppointmentBook::Verjaardagen, RecordChange::add({"01-01", "Piet"}));
    EXPECT_EQ(book.verjaardagen(), QStringList({"01-01", "Piet", "31-01", "Jan"}));
    // Recurring appointments keep the order in which they were entered.
    book.apply(AppointmentBook::Herhaald, RecordChange::add({"08:00", "07:50", "0", "A"}));
    EXPECT_EQ(book.herhaald(), QStringList({"10:00", "09:50", "0", "B", "08:00", "07:50", "0", "A"}));
    EXPECT_EQ(LineFile::load(dir.filePath("Planwacht_Herhaald.dat")), book.herhaald());
}

// Records another program put at the end of the file (the backup tool's "<-") stand in date and
// time order in memory after the reload, as they do after a start; the reload writes nothing,
// and the next change writes the file in that order.
TEST_F(AppointmentBookTest, ReloadedListsStandInTheirOrderAndTheNextChangeWritesIt)
{
    const QStringList d16 = afspraak("16", "16-12-2027"), d20 = afspraak("20", "20-12-2027"),
                      d21 = afspraak("21", "21-12-2027"), d22 = afspraak("22", "22-12-2027");
    const QString path = dir.filePath("Planwacht.dat");
    open(afsprakenBestand({d16, d22, d20}), {}, {"31-01", "Jan", "01-01", "Piet"});
    EXPECT_EQ(book.afspraken(), afsprakenBestand({d16, d20, d22}));
    EXPECT_EQ(book.verjaardagen(), QStringList({"01-01", "Piet", "31-01", "Jan"}));

    const QStringList restored = afsprakenBestand({d16, d20, d22, d21});
    LineFile::save(path, restored);
    const QByteArray onDisk = LineFile::readBytes(path);
    ASSERT_EQ(book.changedOnDisk(), QList<AppointmentBook::List>{AppointmentBook::Afspraken});
    QSignalSpy changed(&book, &AppointmentBook::changed);
    EXPECT_TRUE(book.reloadOutsideChanges());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(book.afspraken(), afsprakenBestand({d16, d20, d21, d22}));
    EXPECT_EQ(LineFile::readBytes(path), onDisk);
    EXPECT_TRUE(book.changedOnDisk().isEmpty());

    // The menu's reload alike.
    book.reload(AppointmentBook::Afspraken);
    EXPECT_EQ(book.afspraken(), afsprakenBestand({d16, d20, d21, d22}));
    EXPECT_EQ(LineFile::readBytes(path), onDisk);

    const QStringList d18 = afspraak("18", "18-12-2027");
    book.apply(AppointmentBook::Afspraken, RecordChange::add(d18));
    EXPECT_EQ(LineFile::load(path), afsprakenBestand({d16, d18, d20, d21, d22}));
    EXPECT_EQ(book.afspraken(), LineFile::load(path));
}

// A mark written on another program's unordered file leaves the list in order all the same.
TEST_F(AppointmentBookTest, MarksMadeOnAnotherProgramsWriteKeepTheListInOrder)
{
    const QStringList due = afspraak("Nu", "07-03-2004"), later = afspraak("Later", "09-03-2004"),
                      middle = afspraak("Tussen", "08-03-2004");
    open(afsprakenBestand({due, later}));
    const AlarmCheck check = book.check({"07-03-2004", "09:00", 1});
    LineFile::save(dir.filePath("Planwacht.dat"), afsprakenBestand({due, later, middle}));
    book.handOff(check, handOff());
    EXPECT_EQ(book.afspraken(),
              afsprakenBestand({afspraak("Nu", "07-03-2004", "1"), middle, later}));
}
