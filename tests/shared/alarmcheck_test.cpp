// The alarm check: what is due at a minute, in which order, and what it leaves to the caller.
#include "alarmcheck.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Core;

namespace {

constexpr int Sunday = 1, Wednesday = 4, Saturday = 7;

QStringList afspraken(std::initializer_list<QStringList> records)
{
    QStringList lines = {"107", "192"};
    for (const QStringList &r : records)
        lines << r;
    return lines;
}

// Only the entries' descriptions, for compact expectations.
QStringList beschrijvingen(const AlarmCheck &check)
{
    QStringList out;
    for (qsizetype i = 3; i < check.alarmList.size(); i += 4)
        out << check.alarmList.at(i);
    return out;
}

AlarmCheck check(const QStringList &a, const QStringList &h, const QStringList &v, QString datum,
                 QString tijd, int weekday, bool feestdagen = false)
{
    return ControleerAfspraken(a, h, v, Now{datum, tijd, weekday}, feestdagen);
}

} // namespace

TEST(IsGeweest, TrueExactlyWhenTheMomentIsAtOrBeforeNow)
{
    const struct
    {
        QString datum, alarm, nowDatum, nowTijd;
        bool due;
    } cases[] = {
        {"07-03-2004", "09:45", "07-03-2004", "09:45", true},
        {"07-03-2004", "09:45", "07-03-2004", "09:44", false},
        {"07-03-2004", "09:45", "07-03-2004", "09:50", true},
        {"07-03-2004", "09:45", "07-03-2004", "10:00", true},
        {"07-03-2004", "10:59", "07-03-2004", "10:00", false},
        {"06-03-2004", "17:00", "07-03-2004", "08:00", true},
        {"08-03-2004", "09:45", "07-03-2004", "23:59", false},
        {"31-12-2004", "23:00", "01-01-2005", "00:00", true},
        {"01-01-2005", "00:00", "31-12-2004", "23:59", false},
        {"15-02-2004", "12:00", "07-03-2004", "08:00", true},
        {"07-03-2004", " 9:30", "07-03-2004", "09:30", true}, // blank for the first hour digit
        {"07-03-2004", " 9:30", "07-03-2004", "09:29", false},
        {"xx-03-2004", "09:00", "07-03-2004", "10:00", false}, // damaged lines are never due
        {"07-03-2004", "", "07-03-2004", "10:00", false},
        {"07-03", "09:00", "07-03-2004", "10:00", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsGeweest(c.datum, c.alarm, c.nowDatum, c.nowTijd), c.due)
            << c.datum.toStdString() << " " << c.alarm.toStdString() << " at "
            << c.nowDatum.toStdString() << " " << c.nowTijd.toStdString();
    }
}

TEST(ControleerAfspraken, OneOffAppointmentIsReportedOnceItsMomentHasCome)
{
    const QStringList a = afspraken({{"06-03-2004", "17:00", "17:30", "Gisteren", "0"},
                                     {"07-03-2004", "09:45", "10:00", "Tandarts", "0"},
                                     {"08-03-2004", "09:45", "10:00", "Morgen", "0"},
                                     {"01-01-2004", "09:00", "09:00", "Al gemeld", "1"},
                                     {"01-01-2004", "09:00", "09:00", "Vreemde vlag", "x"}});
    const AlarmCheck at0800 = check(a, {}, {}, "07-03-2004", "08:00", Sunday);
    EXPECT_EQ(at0800.alarmList, QStringList({"06-03-2004", "17:00", "17:30", "Gisteren"}));
    EXPECT_EQ(at0800.gemeld, QList<int>{0});

    const AlarmCheck at0945 = check(a, {}, {}, "07-03-2004", "09:45", Sunday);
    EXPECT_EQ(beschrijvingen(at0945), QStringList({"Gisteren", "Tandarts"}));
    EXPECT_EQ(at0945.gemeld, QList<int>({0, 1}));
}

TEST(ControleerAfspraken, ChangesNothingAndNamesTheDueRecordsForTheirMarks)
{
    const QStringList a = afspraken({{"06-03-2004", "09:45", "10:00", "Gisteren", "0"},
                                     {"07-03-2004", "09:45", "10:00", "Gemeld", "1"},
                                     {"07-03-2004", "09:45", "10:00", "Tandarts", "0"}});
    const QStringList before = a;
    EXPECT_EQ(check(a, {}, {}, "07-03-2004", "09:45", Sunday).gemeld, QList<int>({0, 2}));
    EXPECT_EQ(a, before);
}

TEST(ControleerAfspraken, RecurringAppointmentOnlyInItsMinuteAndOnItsDays)
{
    const QStringList h = {"10:00", "09:45", "0", "Elke dag",        //
                           "08:00", "08:00", "1", "Werkdagen",       //
                           "08:00", "08:00", "0", "Ook zaterdag",    //
                           "08:00", "08:00", "8", "Zaterdag",        //
                           "08:00", "08:00", "9", "Zondag",          //
                           "08:00", "08:00", "2", "Weekend",         //
                           "08:00", "08:00", "12", "Nooit"};
    EXPECT_EQ(check({}, h, {}, "06-03-2004", "09:45", Saturday).alarmList,
              QStringList({"n.v.t.", "09:45", "10:00", "Elke dag"}));
    EXPECT_TRUE(check({}, h, {}, "06-03-2004", "09:44", Saturday).alarmList.isEmpty());
    EXPECT_TRUE(check({}, h, {}, "06-03-2004", "09:46", Saturday, true).alarmList.isEmpty());
    EXPECT_EQ(beschrijvingen(check({}, h, {}, "06-03-2004", "08:00", Saturday)),
              QStringList({"Ook zaterdag", "Zaterdag", "Weekend"}));
    EXPECT_EQ(beschrijvingen(check({}, h, {}, "07-03-2004", "08:00", Sunday)),
              QStringList({"Ook zaterdag", "Zondag", "Weekend"}));
    EXPECT_EQ(beschrijvingen(check({}, h, {}, "10-03-2004", "08:00", Wednesday)),
              QStringList({"Werkdagen", "Ook zaterdag"}));
}

TEST(ControleerAfspraken, RecurringTimeWithABlankHourDigitFiresInItsMinute)
{
    const QStringList h = {" 9:30", " 9:30", "0", "Koffie"};
    EXPECT_EQ(check({}, h, {}, "07-03-2004", "09:30", Sunday).alarmList,
              QStringList({"n.v.t.", " 9:30", " 9:30", "Koffie"}));
    EXPECT_TRUE(check({}, h, {}, "07-03-2004", "09:31", Sunday).alarmList.isEmpty());
}

TEST(ControleerAfspraken, HolidaysAndBirthdaysOnlyWhenAsked)
{
    const QStringList v = {"25-12", "Jan", "24-12", "Piet", "25-12", "Kees"};
    const AlarmCheck first = check({}, {}, v, "25-12-2004", "08:00", Saturday, true);
    EXPECT_EQ(first.alarmList, QStringList({"25-12", "n.v.t.", "n.v.t.", "1e Kerstdag",    //
                                            "25-12", "n.v.t.", "n.v.t.", "Verjaardag Jan", //
                                            "25-12", "n.v.t.", "n.v.t.", "Verjaardag Kees"}));
    EXPECT_TRUE(check({}, {}, v, "25-12-2004", "08:00", Saturday, false).alarmList.isEmpty());
    EXPECT_EQ(check({}, {}, {}, "05-05-2005", "08:00", 5, true).alarmList,
              QStringList({"05-05", "n.v.t.", "n.v.t.", "Bevrijdingsdag"}));
}

// The monarch's day is reported on the day of that year: Koninginnedag up to 2013, Koningsdag
// since, a day early when its day is a Sunday.
TEST(ControleerAfspraken, KingsDayOnTheDayOfItsYear)
{
    const struct
    {
        QString datum, expected;
    } cases[] = {
        {"30-04-2013", "Koninginnedag"},
        {"27-04-2013", ""},
        {"30-04-2027", ""},
        {"27-04-2027", "Koningsdag"},
        {"26-04-2014", "Koningsdag"},
        {"30-04-2014", ""}, // the first: the 27th a Sunday
        {"26-04-2025", "Koningsdag"},
        {"27-04-2025", ""}, // the 27th is a Sunday
        {"26-04-2027", ""},
    };
    for (const auto &c : cases) {
        const QDate day = QDate::fromString(c.datum, "dd-MM-yyyy");
        const AlarmCheck due = check({}, {}, {}, c.datum, "08:00", day.dayOfWeek() % 7 + 1, true);
        EXPECT_EQ(beschrijvingen(due),
                  c.expected.isEmpty() ? QStringList() : QStringList{c.expected})
            << c.datum.toStdString();
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(due.alarmList.value(0), c.datum.left(5));
        }
    }
}

TEST(ControleerAfspraken, BirthdayStoredWithABlankIsReportedOnItsDay)
{
    const QStringList v = {" 7-03", "Anna"};
    EXPECT_EQ(check({}, {}, v, "07-03-2004", "08:00", Sunday, true).alarmList,
              QStringList({" 7-03", "n.v.t.", "n.v.t.", "Verjaardag Anna"}));
    EXPECT_TRUE(check({}, {}, v, "17-03-2004", "08:00", 4, true).alarmList.isEmpty());
}

TEST(ControleerAfspraken, AllKindsInOneCheckInTheirOrder)
{
    const QStringList a = afspraken({{"25-12-2004", "09:00", "09:30", "Eenmalig", "0"}});
    const QStringList h = {"09:30", "09:00", "0", "Herhaald"};
    const QStringList v = {"25-12", "Jan"};
    const AlarmCheck c = check(a, h, v, "25-12-2004", "09:00", Saturday, true);
    EXPECT_EQ(c.alarmList, QStringList({"25-12", "n.v.t.", "n.v.t.", "1e Kerstdag",    //
                                        "25-12", "n.v.t.", "n.v.t.", "Verjaardag Jan", //
                                        "n.v.t.", "09:00", "09:30", "Herhaald",        //
                                        "25-12-2004", "09:00", "09:30", "Eenmalig"}));
    EXPECT_EQ(c.gemeld, QList<int>{0});
}

TEST(ControleerAfspraken, NothingDueGivesNothing)
{
    const QStringList a = afspraken({{"08-03-2004", "09:45", "10:00", "Morgen", "0"}});
    const AlarmCheck c = check(a, {"10:00", "10:00", "0", "Later"}, {"01-02", "Piet"}, "07-03-2004",
                               "09:00", Sunday, true);
    EXPECT_TRUE(c.alarmList.isEmpty());
    EXPECT_TRUE(c.gemeld.isEmpty());
}

TEST(ControleerAfspraken, DamagedRecordsNeitherStopTheCheckNorAreReadPastTheEnd)
{
    // A damaged record between two good ones, then a partial last record.
    const QStringList a = afspraken({{"01-01-2004", "09:00", "09:00", "Goed 1", "0"},
                                     {"kapot", "xx:yy", "", "Kapot", "0"},
                                     {"02-01-2004", "09:00", "09:00", "Goed 2", "0"},
                                     {"03-01-2004", "09:00"}});
    const AlarmCheck c = check(a, {"09:00", "09:00", "0", "Heel", "09:00", "09:00"},
                               {"07-03", "Anna", "07-03"}, "07-03-2004", "09:00", Sunday, true);
    EXPECT_EQ(beschrijvingen(c), QStringList({"Verjaardag Anna", "Heel", "Goed 1", "Goed 2"}));
    EXPECT_EQ(c.gemeld, QList<int>({0, 2}));

    for (const QStringList &shortFile : {QStringList{}, QStringList{"107"}, QStringList{"107", "192"}})
        EXPECT_TRUE(check(shortFile, {}, {}, "07-03-2004", "09:00", Sunday).alarmList.isEmpty());
}
