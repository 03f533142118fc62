// Record arithmetic of the four files, the kind and holiday tables, and the clock texts.
#include "records.h"
#include "textforms.h"

#include <gtest/gtest.h>

using namespace Core;

// A line index is header lines + record * stride + field, all counted from 0. Herhaald has no
// header and four lines a record, so record 2, field 2 gives 0 + 8 + 2 = 10; Backup has one header
// line and five a record, so 1 + 5 + 3 = 9.
TEST(RecordLayout, FindsRecordLinesByHeaderAndStride)
{
    EXPECT_EQ(Layouts::Afspraken.line(0, AfspraakRecord::Datum), 2);
    EXPECT_EQ(Layouts::Afspraken.line(3, AfspraakRecord::Vlag), 2 + 15 + 4);
    EXPECT_EQ(Layouts::Herhaald.line(2, HerhRecord::Soort), 10);
    EXPECT_EQ(Layouts::Verjaardagen.line(5, VerjaardagRecord::Naam), 11);
    EXPECT_EQ(Layouts::Alarm.line(1, AlarmRecord::Beschrijving), 7);
    EXPECT_EQ(Layouts::Backup.line(1, AfspraakRecord::Beschrijving), 9);
}

// recordCount rounds up and completeRecordCount rounds down, both after taking off the header.
// Afspraken with 10 lines leaves 8 for records of five: two begun, one whole. A file shorter than
// its header has to give 0, not a negative count.
TEST(RecordLayout, CountsRecordsOfWholeAndDamagedFiles)
{
    const struct
    {
        RecordLayout layout;
        int lines, all, complete;
    } cases[] = {
        {Layouts::Afspraken, 0, 0, 0},  {Layouts::Afspraken, 1, 0, 0},
        {Layouts::Afspraken, 2, 0, 0},  {Layouts::Afspraken, 3, 1, 0},
        {Layouts::Afspraken, 7, 1, 1},  {Layouts::Afspraken, 10, 2, 1},
        {Layouts::Afspraken, 12, 2, 2}, {Layouts::Herhaald, 0, 0, 0},
        {Layouts::Herhaald, 9, 3, 2},   {Layouts::Verjaardagen, 3, 2, 1},
        {Layouts::Backup, 1, 0, 0},     {Layouts::Backup, 6, 1, 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.layout.recordCount(c.lines), c.all) << c.lines;
        EXPECT_EQ(c.layout.completeRecordCount(c.lines), c.complete) << c.lines;
    }
}

TEST(RecordLayout, RecordLineNeverReadsPastTheEnd)
{
    const QStringList lines = {"107", "192", "07-03-2004", "09:00"};
    EXPECT_EQ(recordLine(lines, Layouts::Afspraken, 0, AfspraakRecord::AlarmTijd), "09:00");
    EXPECT_EQ(recordLine(lines, Layouts::Afspraken, 0, AfspraakRecord::Beschrijving), "");
    EXPECT_EQ(recordLine(lines, Layouts::Afspraken, 7, AfspraakRecord::Datum), "");
}

// Only the exact text "0" counts as not reported, so an empty or unreadable flag reads as "Ja".
TEST(Flags, ZeroIsNotYetReportedAnythingElseIs)
{
    EXPECT_EQ(alGemeldText("0"), "Nee");
    EXPECT_EQ(alGemeldText("1"), "Ja");
    EXPECT_EQ(alGemeldText("x"), "Ja");
    EXPECT_EQ(alGemeldText(""), "Ja");
}

TEST(Flags, DetailMessageKeepsTypedTextAndEmptiesMissingFields)
{
    // The description holds "%1" because text filled in by repeated QString::arg calls would have
    // it replaced by a later value. The second record stops after its alarm time.
    const QStringList data = {"107", "192", "07-03-2004", "09:45", "10:00", "100% %1 klaar", "0",
                              "08-03-2004", "11:00"};
    EXPECT_EQ(afspraakDetail(data, 0), "Afspraak:\r\rop: 07-03-2004\rom: 10:00\r"
                                       "alarm om: 09:45\ral gemeld: Nee\r\r"
                                       "Beschrijving:\r100% %1 klaar");
    // The missing flag reads as empty text, hence "Ja", while the missing time and description
    // leave their labels standing with nothing behind them.
    EXPECT_EQ(afspraakDetail(data, 1), "Afspraak:\r\rop: 08-03-2004\rom: \ralarm om: 11:00\r"
                                       "al gemeld: Ja\r\rBeschrijving:\r");
}

// The position in this list is the kind code stored in the file, so reordering the texts would
// change what existing records mean.
TEST(Kinds, TextsInCodeOrder)
{
    const QStringList &texts = soortTexts();
    ASSERT_EQ(texts.size(), 10);
    EXPECT_EQ(texts.at(0), "Elke dag");
    EXPECT_EQ(texts.at(1), "Alleen maandag t/m vrijdag");
    EXPECT_EQ(texts.at(2), "Alleen in het weekend");
    EXPECT_EQ(texts.at(8), "Elke zaterdag");
    EXPECT_EQ(texts.at(9), "Elke zondag");
}

// Codes 3 to 8 fall on weekday code - 1, Monday to Saturday, but 9 wraps round to Sunday, weekday
// 1. Codes match as exact text: " 1" is not "1", and an unknown code gives no alarm on any day.
TEST(Kinds, WeekdaysOnWhichEachCodeGivesAnAlarm)
{
    // Weekdays 1 = Sunday ... 7 = Saturday, as a string of the days that alarm.
    const std::pair<QString, QString> cases[] = {
        {"0", "1234567"}, {"1", "23456"}, {"2", "17"}, {"3", "2"}, {"4", "3"}, {"5", "4"},
        {"6", "5"},       {"7", "6"},     {"8", "7"},  {"9", "1"}, {"10", ""}, {"", ""},
        {"a", ""},        {" 1", ""},     {"-1", ""},
    };
    for (const auto &[code, days] : cases) {
        QString due;
        for (int w = 1; w <= 7; ++w) {
            if (soortAppliesOn(code, w))
                due += QString::number(w);
        }
        EXPECT_EQ(due, days) << "code '" << code.toStdString() << "'";
    }
}

// The order is part of the result: the December days come before 1 January. Only the fourth row
// depends on the year, with Koninginnedag up to 2013 and Koningsdag from 2014, which moves from 27
// to 26 April when the 27th is a Sunday.
TEST(Holidays, TheSixDaysOfAYearInReportingOrder)
{
    const auto rows = [](int year) {
        QStringList rows;
        for (const Feestdag &f : feestdagen(year))
            rows << f.dagMaand + " " + f.name;
        return rows;
    };
    const auto withMonarch = [](const QString &day) {
        return QStringList({"25-12 1e Kerstdag", "26-12 2e Kerstdag", "01-01 Nieuwjaarsdag", day,
                            "04-05 Dodenherdenking", "05-05 Bevrijdingsdag"});
    };
    EXPECT_EQ(rows(2004), withMonarch("30-04 Koninginnedag"));
    EXPECT_EQ(rows(2013), withMonarch("30-04 Koninginnedag"));
    EXPECT_EQ(rows(2014), withMonarch("26-04 Koningsdag")); // the first, its 27th a Sunday
    EXPECT_EQ(rows(2015), withMonarch("27-04 Koningsdag"));
    EXPECT_EQ(rows(2027), withMonarch("27-04 Koningsdag"));
    EXPECT_EQ(rows(2025), withMonarch("26-04 Koningsdag")); // 27-04-2025 is a Sunday
    EXPECT_EQ(rows(2031), withMonarch("26-04 Koningsdag"));
}

TEST(ClockTexts, DateTimeAndWeekdayInTheFileForms)
{
    const QDate sunday(2004, 3, 7);
    EXPECT_EQ(datumText(sunday), "07-03-2004");
    // Seconds are dropped, not rounded: 09:05:59 stays "09:05".
    EXPECT_EQ(tijdText(QTime(9, 5, 59)), "09:05");
    EXPECT_EQ(tijdText(QTime(23, 0)), "23:00");
    EXPECT_EQ(datumText(QDate(999, 12, 31)), "31-12-0999"); // four digits, as a date field
    // Numbering starts at Sunday = 1, unlike QDate::dayOfWeek, where Monday is 1 and Sunday 7.
    EXPECT_EQ(weekdayNumber(sunday), 1);
    EXPECT_EQ(weekdayNumber(QDate(2004, 3, 13)), 7);
    const char *names[] = {"Zondag",    "Maandag", "Dinsdag", "Woensdag",
                           "Donderdag", "Vrijdag", "Zaterdag"};
    // Seven days on from a Sunday pass through the numbers 1 to 7, so this checks number and name
    // together; 0 lies outside that range and has an empty name.
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(weekdayName(weekdayNumber(sunday.addDays(d))), names[d]);
    EXPECT_EQ(weekdayName(0), "");
}
