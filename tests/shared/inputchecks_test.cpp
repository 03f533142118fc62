// The checks behind the entry dialogs' OK: verdicts, exact messages and conversion errors.
#include "errors.h"
#include "inputchecks.h"

#include <gtest/gtest.h>

using namespace Core;

namespace {
const QString TooManyHours = "De tijd klopt niet: er is een te hoog aantal uren aangegeven.";
const QString TooManyMinutes = "De tijd klopt niet: er is een te hoog aantal minuten aangegeven.";
const QString TooManyAlarmMinutes =
    "De alarmtijd klopt niet: er is een te hoog aantal minuten aangegeven.";
const QString TooManyDays = "De datum klopt niet: er is een te hoog aantal dagen aangegeven.";
const QString TooManyMonths = "De datum klopt niet: er is een te hoog aantal maanden aangegeven.";

// The message of a refusal, "" when accepted, or the error text when the conversion fails.
QString verdict(const std::function<Check()> &check)
{
    try {
        const Check c = check();
        EXPECT_EQ(c.ok, c.message.isEmpty());
        return c.message;
    } catch (const PlatformError &e) {
        return "error: " + e.text();
    }
}
} // namespace

TEST(ControleerTijd, AcceptsAndRefusesAsTheDialogsNeed)
{
    const struct
    {
        QString tijd, field, expected;
    } cases[] = {
        {"23:59", "tijd", ""},
        {"00:00", "tijd", ""},
        {" 7:05", "tijd", ""},
        {" 9:30", "tijd", ""}, // an hour of one digit, as the manual shows it
        {"24:00", "tijd", TooManyHours},
        {"99:99", "tijd", TooManyHours}, // the minutes are not looked at
        {"12:60", "alarmtijd", TooManyAlarmMinutes},
        // An empty or half-typed time is refused with the conversion's text, never in silence.
        {"  :  ", "tijd", "error: '  ' is not a valid integer value"},
        {"12:  ", "alarmtijd", "error: '  ' is not a valid integer value"},
        {"1 :30", "tijd", "error: '1 ' is not a valid integer value"},
        {"12:3 ", "tijd", "error: '3 ' is not a valid integer value"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(verdict([&] { return ControleerTijd(c.tijd, c.field); }), c.expected)
            << c.tijd.toStdString();
}

TEST(ControleerDatum, RefusesEveryDateThatDoesNotExist)
{
    const QString TooLowAYear = "De datum klopt niet: er is een te laag jaartal aangegeven.";
    const struct
    {
        QString datum, expected;
    } cases[] = {
        {"31-12-2024", ""},
        {"29-02-2024", ""}, // a leap year
        {"29-02-2000", ""},
        {"29-02-2027", TooManyDays},
        {"29-02-1900", TooManyDays},
        {"28-02-2027", ""},
        {"30-02-2024", TooManyDays},
        {"31-04-2024", TooManyDays},
        {"00-05-2027", TooManyDays},
        {"00-00-0000", TooManyMonths},
        {"01-00-2027", TooManyMonths},
        {"15-13-2024", TooManyMonths},
        {"32-13-2024", TooManyMonths}, // month above 12: the day is not looked at
        {"01-01-0000", TooLowAYear},
        {"01-01-0001", ""},
        {" 5-05-2027", ""}, // a blank before one digit reads as that digit, as in a time
        {"31- 4-2027", TooManyDays},
        // An empty or half-typed date is refused with the conversion's text, never in silence.
        {"  -  -    ", "error: '  ' is not a valid integer value"},
        {"07-03-20 4", "error: '20 4' is not a valid integer value"},
        {"07-03-    ", "error: '    ' is not a valid integer value"},
        {"3 -05-2027", "error: '3 ' is not a valid integer value"},
        {"03-1 -2027", "error: '1 ' is not a valid integer value"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(verdict([&] { return ControleerDatum(c.datum); }), c.expected)
            << c.datum.toStdString();
}

// A birthday has no year: 29 February is its own day, and the rest as for a date.
TEST(ControleerDatum, BirthdaysKeepTheTwentyNinthOfFebruary)
{
    const struct
    {
        QString datum, expected;
    } cases[] = {
        {"29-02", ""},
        {"30-02", TooManyDays},
        {"31-06", TooManyDays},
        {"30-06", ""},
        {"00-06", TooManyDays},
        {"01-00", TooManyMonths},
        {"99- 5", TooManyDays}, // a month with a blank has its days checked too
        {" 5-05", ""},
        {"3 -05", "error: '3 ' is not a valid integer value"},
        {"  -  ", "error: '  ' is not a valid integer value"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(verdict([&] { return ControleerDatum(c.datum); }), c.expected)
            << c.datum.toStdString();
}

// Both appointment editors refuse in one order: the time, the alarm time, the date; a later
// field's error never comes before an earlier field's message.
TEST(ControleerAfspraak, TheFirstRefusalInTheEditorsOrder)
{
    const struct
    {
        QString datum, tijd, alarmTijd, expected;
    } cases[] = {
        {"30-02-2027", "25:61", "24:00", TooManyHours},
        {"  -  -    ", "12:60", "  :  ", TooManyMinutes},
        {"  -  -    ", "10:00", "12:60", TooManyAlarmMinutes},
        {"  -  -    ", "10:00", "  :  ", "error: '  ' is not a valid integer value"},
        {"30-02-2027", "10:00", "09:45", TooManyDays},
        {"  -  -    ", " 9:30", " 9:15", "error: '  ' is not a valid integer value"},
        {"28-02-2027", " 9:30", " 9:15", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(verdict([&] { return ControleerAfspraak(c.datum, c.tijd, c.alarmTijd); }),
                  c.expected)
            << c.datum.toStdString() << " " << c.tijd.toStdString() << " "
            << c.alarmTijd.toStdString();
}
