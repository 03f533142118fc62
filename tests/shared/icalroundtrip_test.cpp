// Export, then import into empty lists: the same appointments, recurring appointments and
// birthdays come back, in any zone; imported again, nothing is added twice.
#include "icalexport.h"
#include "icalimport.h"
#include "icaltestdata.h"

#include <gtest/gtest.h>

using namespace Core::Ical;
using namespace IcalTest;

namespace {

// Runs one set of records through exportCalendar and importCalendar in each time zone listed at
// the end. The input is flat string lists, which records() cuts into rows for comparison with the
// rows the import returns. Those rows are then flattened and handed to a second import of the same
// bytes as the lists already there. That second step means something only after the first has
// given back the expected rows.
const QStringList Header = {"107", "192"};

// Only whole records are taken: 42 strings with header 2 and stride 5 give eight, and a shorter
// tail is dropped.
QList<QStringList> records(const QStringList &lines, int header, int stride)
{
    QList<QStringList> list;
    for (qsizetype i = header; i + stride <= lines.size(); i += stride)
        list.append(lines.mid(i, stride));
    return list;
}

class IcalRoundTrip : public testing::TestWithParam<const char *>
{
};

} // namespace

TEST_P(IcalRoundTrip, GivesBackEveryRecord)
{
    const QTimeZone zone(GetParam());
    // The same wall-clock time in each zone. It falls between the 10:00 and 11:00 of today's
    // entry, so moving it changes which records still lie ahead.
    const QDateTime now(QDate(2026, 12, 15), QTime(10, 53, 30), zone);
    // Appointments still to come and given ones of the last year, on both sides of the summer
    // time changes, with the code page's own characters, alarms after their time, at midnight.
    const QStringList afspraken =
        Header + QStringList{
                     "07-03-2027", "09:45", "10:00", "Tandarts € ‘controle’",
                     "0", //
                     "28-03-2027", "01:30", "03:30", "Na de klok vooruit",
                     "0", //
                     "31-10-2027", "01:00", "01:30", "Voor de klok terug",
                     "0", //
                     "01-01-2027", "00:00", "00:00", "Nieuwjaar",
                     "0", //
                     "15-06-2027", "23:59", "23:00", "Alarm na afloop",
                     "0", //
                     "20-07-2026", "08:00", "09:00", "Gemeld, deze zomer",
                     "1", //
                     "15-12-2026", "10:00", "11:00", "Gemeld, vandaag",
                     "1", //
                     "07-03-2027", "09:45", "10:00", "Tandarts € ‘controle’",
                     "0", // twice
                 };
    QStringList herhaald;
    for (int soort = 0; soort <= 9; ++soort)
        herhaald << "08:30"
                 << "08:15" << QString::number(soort) << "Soort " + QString::number(soort);
    // In both records the two times lie on either side of midnight, with the lowest and the
    // highest kind from the loop.
    herhaald << "00:10"
             << "23:55"
             << "0"
             << "Alarm de avond ervoor"
             << "23:50"
             << "00:05"
             << "9"
             << "Zondagnacht";
    // Neither 2026 nor 2027 has a 29 February, so that birthday must come back without moving to a
    // neighbouring day.
    const QStringList verjaardagen = {"01-01", "Nieuwjaarskind", "29-02", "Schrikkel",
                                      "28-02", "Februari",       "05-12", "Sinterklaas Ñoño"};

    const ExportResult exported = exportCalendar(afspraken, herhaald, verjaardagen, now, zone);
    EXPECT_EQ(exported.unreadable.total(), 0);
    const ImportResult imported = importCalendar(exported.data, Header, {}, {}, {true, now, zone});
    ASSERT_TRUE(imported.ok()) << importMessage(imported, "x.ics").toStdString();
    // The lists started without records, so the one skip is the repeated appointment, matched
    // against its twin from the same file.
    EXPECT_EQ(imported.skipped, (std::map<SkipReason, int>{{SkipReason::AlreadyPresent, 1}}))
        << importMessage(imported, "x.ics").toStdString();

    QList<QStringList> expected = records(afspraken, 2, 5);
    // Right only while the repeated record stays last in afspraken.
    expected.removeLast(); // the same date, time and description is one appointment
    EXPECT_EQ(imported.afspraken, expected);
    EXPECT_EQ(imported.herhaald, records(herhaald, 0, 4));
    EXPECT_EQ(imported.verjaardagen, records(verjaardagen, 0, 2));

    // The same file again on what it gave: nothing new.
    QStringList afsprakenAfter = Header;
    for (const QStringList &r : imported.afspraken)
        afsprakenAfter << r;
    QStringList herhaaldAfter, verjaardagenAfter;
    for (const QStringList &r : imported.herhaald)
        herhaaldAfter << r;
    for (const QStringList &r : imported.verjaardagen)
        verjaardagenAfter << r;
    const ImportResult again = importCalendar(exported.data, afsprakenAfter, herhaaldAfter,
                                              verjaardagenAfter, {true, now, zone});
    EXPECT_EQ(again.added().total(), 0);
    // Seven appointments, twelve recurring ones and four birthdays are present by now; with the
    // repeated appointment that makes 24 skips.
    EXPECT_EQ(again.skipped,
              (std::map<SkipReason, int>{{SkipReason::AlreadyPresent, exported.written.total()}}));
}

INSTANTIATE_TEST_SUITE_P(Zones, IcalRoundTrip,
                         testing::Values("Europe/Amsterdam", "America/New_York", "Australia/Sydney",
                                         "Asia/Kolkata", "UTC"),
                         [](const testing::TestParamInfo<const char *> &info) {
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name, so Europe/Amsterdam becomes Europe_Amsterdam.
                             QString name = QString::fromLatin1(info.param);
                             return name.replace(u'/', u'_').toStdString();
                         });
