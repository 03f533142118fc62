// The list editors' rules: list lines of whole and damaged files, record changes that keep the
// files whole, and the calendar picker's dates.
#include "editing.h"
#include "errors.h"
#include "testrecords.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Core;

namespace {

using TestRecords::afspraak;

// Calls the list, kind and date picker functions directly with small literal inputs and compares
// what comes back. The list tests pass a file's lines as one flat list to a fill function and read
// the result through its items and its details by row and column; the date tests mostly run tables
// of cases in a loop. This helper serves the inputs that must fail: it runs the action and returns
// the text of the PlatformError it raises. When nothing is raised it returns "<no error>", so a
// missing error shows up as a difference in text.
QString errorText(const std::function<void()> &action)
{
    try {
        action();
    } catch (const PlatformError &error) {
        return error.text();
    }
    return QStringLiteral("<no error>");
}

} // namespace

TEST(ListFill, AppointmentsListDescriptionsWithTheirDetails)
{
    // Two header lines come first, so the records start at the third line. Column 1 must give
    // 09:00 and column 2 must give 09:30, the order in which the file holds them and not the order
    // of the helper's arguments.
    const QStringList data = QStringList{"107", "192"} + afspraak("Tandarts", "0", "07-03-2004", "09:30", "09:00") +
                             afspraak("Kapper", "1", "08-03-2004", "09:30", "09:00") +
                             afspraak("", "x", "09-03-2004", "09:30", "09:00");
    const ListFill v = fillAfspraken(data);
    EXPECT_EQ(v.items, QStringList({"Tandarts", "Kapper", ""}));
    EXPECT_EQ(v.detail(0, 0), "07-03-2004");
    EXPECT_EQ(v.detail(0, 1), "09:00");
    EXPECT_EQ(v.detail(0, 2), "09:30");
    EXPECT_EQ(v.detail(0, 3), "Nee");
    EXPECT_EQ(v.detail(1, 3), "Ja");
    EXPECT_EQ(v.detail(2, 3), "Ja"); // any flag but "0" counts as reported
    // Row 3 is one past the last of the three records. It gets the same "n.v.t." as row -1, so a
    // caller may ask for a row that does not exist.
    EXPECT_EQ(v.detail(3, 0), "n.v.t.");
    EXPECT_EQ(v.detail(-1, 0), "n.v.t.");
}

TEST(ListFill, EmptyFilesListNothing)
{
    // Only the appointments have header lines; for the other two lists an empty file is an empty
    // list.
    EXPECT_TRUE(fillAfspraken({"107", "192"}).items.isEmpty());
    EXPECT_TRUE(fillHerhAfspr({}).items.isEmpty());
    EXPECT_TRUE(fillVerjaardagen({}).items.isEmpty());
    EXPECT_EQ(fillVerjaardagen({}).detail(0, 0), "n.v.t.");
}

TEST(ListFill, RecurringAndBirthdays)
{
    // Four lines make a record here, time, alarm, kind code and description, and there is no
    // header, so eight lines give two records.
    const ListFill h =
        fillHerhAfspr({"08:00", "07:45", "9", "Kerk", "12:00", "11:55", "0", "Lunch"});
    EXPECT_EQ(h.items, QStringList({"Kerk", "Lunch"}));
    EXPECT_EQ(h.detail(0, 0), "08:00");
    EXPECT_EQ(h.detail(0, 1), "07:45");
    // The detail holds the bare code; KrijgSoort turns it into text.
    EXPECT_EQ(h.detail(1, 2), "0");

    const ListFill v = fillVerjaardagen({"31-01", "Anna", "02-02", "Bert"});
    EXPECT_EQ(v.items, QStringList({"Anna", "Bert"}));
    EXPECT_EQ(v.details, QStringList({"31-01", "02-02"}));
}

// A file cut short lists its last record with what it holds and never reads past its end.
TEST(ListFill, PartialLastRecordIsListedWithWhatItHolds)
{
    // The second record has two of its five lines. Its description is among the missing ones, so
    // the row is listed with an empty name.
    const ListFill a = fillAfspraken(QStringList{"1", "2"} + afspraak("Heel", "0", "07-03-2004", "09:30", "09:00") +
                                     QStringList{"08-03-2004", "10:00"});
    EXPECT_EQ(a.items, QStringList({"Heel", ""}));
    EXPECT_EQ(a.detail(1, 0), "08-03-2004");
    EXPECT_EQ(a.detail(1, 1), "10:00");
    // A missing line of a listed record is empty text, while "n.v.t." is kept for rows that are
    // not listed.
    EXPECT_EQ(a.detail(1, 2), "");

    const ListFill h = fillHerhAfspr({"08:00", "07:45", "9", "Kerk", "12:00"});
    EXPECT_EQ(h.items, QStringList({"Kerk", ""}));
    EXPECT_EQ(h.detail(1, 0), "12:00");

    const ListFill v = fillVerjaardagen({"31-01", "Anna", "02-02"});
    EXPECT_EQ(v.items, QStringList({"Anna", ""}));
    EXPECT_EQ(v.detail(1, 0), "02-02");
}

TEST(Soort, CodesToTextsAndIndexes)
{
    EXPECT_EQ(KrijgSoort("0"), "Elke dag");
    EXPECT_EQ(KrijgSoort("9"), "Elke zondag");
    // The codes run from 0 to 9. Another code is no error: it is shown inside the text, even when
    // it is empty.
    EXPECT_EQ(KrijgSoort("12"), "Onbekende soort (12)");
    EXPECT_EQ(KrijgSoort(""), "Onbekende soort ()");
    EXPECT_EQ(soortIndex("8"), 8);
    EXPECT_EQ(soortIndex("12"), -1);
    // A number outside the range gives -1, but text that is no number raises an error, so callers
    // of soortIndex have two kinds of failure to handle.
    EXPECT_EQ(soortIndex("-1"), -1);
    EXPECT_EQ(errorText([] { soortIndex("x"); }), "'x' is not a valid integer value");
}

TEST(Kalender, MonthNames)
{
    EXPECT_EQ(Kalender::monthName(1), "Januari");
    EXPECT_EQ(Kalender::monthName(3), "Maart");
    EXPECT_EQ(Kalender::monthName(12), "December");
    EXPECT_EQ(Kalender::monthName(13), "");
}

TEST(Kalender, StepsCarryTheYearAndClampTheDay)
{
    // Steps count months. 29 February 2024 plus 12 would be 29 February 2025, so the day drops to
    // 28. A step that would leave the years 1 to 9999 returns the date unchanged: 10 June of year
    // 1 minus 12 does not stop at January.
    const struct
    {
        QDate from;
        int step;
        QDate to;
    } cases[] = {
        {{2024, 1, 31}, 1, {2024, 2, 29}},
        {{2023, 3, 31}, -1, {2023, 2, 28}},
        {{2024, 2, 29}, 12, {2025, 2, 28}},
        {{2024, 2, 29}, -12, {2023, 2, 28}},
        {{2024, 1, 15}, -1, {2023, 12, 15}},
        {{2023, 12, 31}, 1, {2024, 1, 31}},
        {{2024, 5, 31}, 1, {2024, 6, 30}},
        {{2024, 7, 4}, -12, {2023, 7, 4}},
        // The first and last year a date field can hold are the ends of the road.
        {{1, 1, 10}, -1, {1, 1, 10}},
        {{1, 6, 10}, -12, {1, 6, 10}},
        {{9999, 12, 1}, 1, {9999, 12, 1}},
        {{9999, 1, 1}, 12, {9999, 1, 1}},
        {{9999, 11, 30}, 1, {9999, 12, 30}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Kalender::step(c.from, c.step), c.to)
            << c.from.toString().toStdString() << " " << c.step;
}

TEST(Kalender, LoadsFromATypedDate)
{
    // The two dates differ in day, month and year, so each result shows which of them supplied a
    // part.
    const QDate today(2004, 3, 7);
    const QDate current(2010, 6, 20);
    // A part not typed comes from today, a part out of range from the current date. In
    // "45-13-2024" both 45 and 13 are refused, which leaves day 20 and month 6 with the typed
    // year: 20 June 2024.
    const struct
    {
        QString textValue;
        QDate datum;
    } cases[] =
        {
            {"  -  -    ", today},
            {"15-08-    ", {2004, 8, 15}},
            {"05-03-2024", {2024, 3, 5}},
            {"  -12-1999", {1999, 12, 7}},
            {"29-02-2024", {2024, 2, 29}}, // whatever month the picker showed before
            {"31-05-2024", {2024, 5, 31}},
            {" 5-03-2024", {2024, 3, 7}},  // only the first position tells whether a part was typed
            {"00-00-0000", {2010, 6, 20}}, // out of range: the picker's own values stay
            {"45-13-2024", {2024, 6, 20}},
            {"07-03-0012", {12, 3, 7}},
        };
    for (const auto &c : cases)
        EXPECT_EQ(Kalender::load(current, c.textValue, today), c.datum)
            << c.textValue.toStdString();
}

TEST(Kalender, ImpossibleOrHalfTypedDatesRaiseThePlatformErrors)
{
    const QDate today(2004, 3, 7);
    // Day 31 is chosen so that keeping it can fail, as it does for "00-04-2024".
    const QDate current(2010, 1, 31);
    // Two failures are told apart: parts that are numbers but form no existing day, and a part
    // whose first position is typed but which is no number as a whole. The second quotes the part
    // with its blanks, such as '20  '.
    const struct
    {
        QString textValue;
        QString errorText;
    } cases[] = {
        {"31-04-2024", "Invalid argument to date encode"},
        {"30-02-2024", "Invalid argument to date encode"},
        {"29-02-2023", "Invalid argument to date encode"},
        {"00-04-2024", "Invalid argument to date encode"}, // the kept day 31 does not fit April
        {"3 -04-2024", "'3 ' is not a valid integer value"},
        {"03-1 -2024", "'1 ' is not a valid integer value"},
        {"03-10-20  ", "'20  ' is not a valid integer value"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(errorText([&] { Kalender::load(current, c.textValue, today); }), c.errorText)
            << c.textValue.toStdString();
}

TEST(Kalender, TextHasFourYearDigits)
{
    EXPECT_EQ(Kalender::text(QDate(2024, 3, 5)), "05-03-2024");
    // The year is padded to four digits, so the text keeps the ten positions of a typed date.
    EXPECT_EQ(Kalender::text(QDate(812, 12, 25)), "25-12-0812");
}
