// The checks behind the entry dialogs' OK: verdicts, exact messages and conversion errors.
#include "errors.h"
#include "inputchecks.h"

#include <gtest/gtest.h>

using namespace Core;

namespace {
const QString TooManyHours = "De tijd klopt niet: er is een te hoog aantal uren aangegeven.";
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
        {"24:00", "tijd", TooManyHours},
        {"99:99", "tijd", TooManyHours}, // the minutes are not looked at
        {"12:60", "alarmtijd", TooManyAlarmMinutes},
        {"  :  ", "tijd", "error: '  ' is not a valid integer value"},
        {"12:  ", "alarmtijd", "error: '  ' is not a valid integer value"},
        {"1 :30", "tijd", "error: '1 ' is not a valid integer value"},
        {"12:3 ", "tijd", "error: '3 ' is not a valid integer value"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(verdict([&] { return ControleerTijd(c.tijd, c.field); }), c.expected)
            << c.tijd.toStdString();
}

TEST(ControleerDatum, AcceptsAndRefusesAsTheDialogsNeed)
{
    const struct
    {
        QString datum, expected;
    } cases[] = {
        {"29-02-2023", ""}, // no leap-year rule
        {"31-12-2024", ""},
        {"00-00-0000", ""}, // only upper limits
        {"30-02-2024", TooManyDays},
        {"31-04-2024", TooManyDays},
        {"15-13-2024", TooManyMonths},
        {"32-13-2024", TooManyMonths}, // month above 12: the day is not looked at
        {"31-06", TooManyDays},
        {"30-06", ""},
        {"99- 5", ""}, // a month with a blank skips the day check and reads as 5
        {"3 -05", "error: '3 ' is not a valid integer value"},
        {"  -  -    ", "error: '  ' is not a valid integer value"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(verdict([&] { return ControleerDatum(c.datum); }), c.expected)
            << c.datum.toStdString();
}
