// Date and time lines read at their places: the one reading rule, and what dates, times and
// moments it gives.
#include "datetimeline.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace Core;

// A line type reads its line in place, so it must not be built on a string that is about to go.
static_assert(!std::is_constructible_v<DateLine, QString>);
static_assert(!std::is_constructible_v<TimeLine, QString>);
static_assert(std::is_constructible_v<DateLine, const QString &>);
static_assert(std::is_constructible_v<TimeLine, const QString &>);

namespace {

std::string show(const std::optional<int> &value)
{
    return value ? std::to_string(*value) : "none";
}

} // namespace

TEST(LineField, ReadsOneRuleAtItsPlaces)
{
    const struct
    {
        QString line;
        int position, length;
        QString text;
        std::optional<int> value;
        bool digits, typed;
    } cases[] = {
        {"09:30", 0, 2, "09", 9, true, true},
        {"09:30", 3, 2, "30", 30, true, true},
        {"07-03-2004", 6, 4, "2004", 2004, true, true},
        {" 9:30", 0, 2, " 9", 9, false, false},         // a blank is a digit not typed
        {"07-03-  12", 6, 4, "  12", 12, false, false}, // also more than one
        {"  :30", 0, 2, "  ", std::nullopt, false, false},
        {"9 :30", 0, 2, "9 ", std::nullopt, false, true}, // a blank after a digit
        {"ab:cd", 0, 2, "ab", std::nullopt, false, true},
        {"-1:30", 0, 2, "-1", std::nullopt, false, true}, // no sign in a line
        {"+5:30", 0, 2, "+5", std::nullopt, false, true},
        {"\t5:30", 0, 2, "\t5", std::nullopt, false, true},
        {QString::fromUtf16(u"\u0660\u0669:30"), 0, 2, QString::fromUtf16(u"\u0660\u0669"),
         std::nullopt, false, true}, // digits of another script are no digits here
        {"07-03-20", 6, 4, "20", std::nullopt, false, true}, // the line ends inside the field
        {"07-03", 6, 4, "", std::nullopt, false, false},     // or before it
        {"07-03-", 6, 4, "", std::nullopt, false, false},
        {"", 0, 2, "", std::nullopt, false, false},
        {QString(), 3, 2, "", std::nullopt, false, false},
    };
    for (const auto &c : cases) {
        const LineField field(c.line, c.position, c.length);
        const std::string where =
            '"' + c.line.toStdString() + "\" at " + std::to_string(c.position);
        EXPECT_EQ(field.text(), c.text) << where;
        EXPECT_EQ(show(field.value()), show(c.value)) << where;
        EXPECT_EQ(field.isDigits(), c.digits) << where;
        EXPECT_EQ(field.isTyped(), c.typed) << where;
    }
}

TEST(DateLine, DayMonthAndYearByValueAndTheCalendarDate)
{
    const struct
    {
        QString line;
        std::optional<int> day, month, year;
        QDate date; // invalid: no date
    } cases[] = {
        {"07-03-2004", 7, 3, 2004, {2004, 3, 7}},
        {" 7- 3-2004", 7, 3, 2004, {2004, 3, 7}},
        {"07/03/2004", 7, 3, 2004, {2004, 3, 7}},   // the separators are not looked at
        {"07-03-2004 x", 7, 3, 2004, {2004, 3, 7}}, // nor what follows the year
        {"29-02-2024", 29, 2, 2024, {2024, 2, 29}},
        {"29-02-2023", 29, 2, 2023, {}},
        {"31-04-2024", 31, 4, 2024, {}},
        {"00-13-0000", 0, 13, 0, {}},
        {"07-03", 7, 3, std::nullopt, {}}, // a birthday's day and month
        {"xx-03-2004", std::nullopt, 3, 2004, {}},
        {"", std::nullopt, std::nullopt, std::nullopt, {}},
    };
    for (const auto &c : cases) {
        const DateLine line(c.line);
        EXPECT_EQ(show(line.day().value()), show(c.day)) << c.line.toStdString();
        EXPECT_EQ(show(line.month().value()), show(c.month)) << c.line.toStdString();
        EXPECT_EQ(show(line.year().value()), show(c.year)) << c.line.toStdString();
        EXPECT_EQ(line.date().value_or(QDate()), c.date) << c.line.toStdString();
    }
}

TEST(DateLine, SameDayAndMonthOnlyWhenBothAreRead)
{
    const struct
    {
        QString a, b;
        bool same;
    } cases[] = {
        {"07-03", "07-03-2004", true},
        {" 7-03", "07-03-2004", true},
        {"07- 3", " 7-03", true},
        {"07-03", "08-03-2004", false},
        {"07-03", "07-04-2004", false},
        {"xx-03", "xx-03-2004", false}, // equal text but nothing read
        {"07-", "07-03-2004", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DateLine(c.a).sameDayAndMonth(DateLine(c.b)), c.same)
            << c.a.toStdString() << " / " << c.b.toStdString();
    }
}

TEST(TimeLine, MinuteOfDayTimeAndPlainForm)
{
    const struct
    {
        QString line;
        std::optional<int> minuteOfDay;
        QTime time; // invalid: no time of day
        bool plain;
    } cases[] = {
        {"09:30", 570, {9, 30}, true},
        {"00:00", 0, {0, 0}, true},
        {"23:59", 1439, {23, 59}, true},
        {" 9:30", 570, {9, 30}, false},
        {" 9: 5", 545, {9, 5}, false},
        {"09.30", 570, {9, 30}, false},  // another separator is read, but not plain
        {"09:30 ", 570, {9, 30}, false}, // so is a line with more after it
        {"09:75", 615, {}, true},        // a file edited by hand: counts as 10:15
        {"24:00", 1440, {}, true},
        {"9:30", std::nullopt, {}, false},
        {"09:", std::nullopt, {}, false},
        {"  :  ", std::nullopt, {}, false},
        {"", std::nullopt, {}, false},
    };
    for (const auto &c : cases) {
        const TimeLine line(c.line);
        EXPECT_EQ(show(line.minuteOfDay()), show(c.minuteOfDay)) << c.line.toStdString();
        EXPECT_EQ(line.time().value_or(QTime()), c.time) << c.line.toStdString();
        EXPECT_EQ(line.isPlain(), c.plain) << c.line.toStdString();
    }
}

TEST(MomentKey, OrdersByYearMonthDayThenMinute)
{
    const auto key = [](const QString &date, const QString &time) {
        return momentKey(DateLine(date), TimeLine(time));
    };
    // Each moment is later than the one before it, or equal where marked.
    const struct
    {
        QString date, time;
        bool sameAsBefore;
    } moments[] = {
        {"31-12-0999", "23:59", false}, {"01-01-1000", "00:00", false},
        {"01-01-2004", "00:01", false}, {"31-01-2004", "00:00", false},
        {"01-02-2004", "00:00", false}, {"01-02-2004", " 9:30", false},
        {" 1- 2-2004", "09:30", true},  {"01-02-2004", "09:75", false},
        {"01-02-2004", "10:15", true},  {"01-02-2004", "99:99", false},
        {"02-02-2004", "00:00", false}, {"99-99-9999", "99:99", false},
    };
    std::optional<qint64> before;
    for (const auto &m : moments) {
        const std::optional<qint64> now = key(m.date, m.time);
        ASSERT_TRUE(now) << m.date.toStdString() << " " << m.time.toStdString();
        if (before) {
            EXPECT_EQ(*now == *before, m.sameAsBefore) << m.date.toStdString();
            EXPECT_GE(*now, *before) << m.date.toStdString() << " " << m.time.toStdString();
        }
        before = now;
    }

    for (const auto &[date, time] : {std::pair<QString, QString>{"07-03", "09:30"},
                                     {"07-03-2004", ""},
                                     {"xx-03-2004", "09:30"},
                                     {"07-03-2004", "09:3x"}})
        EXPECT_FALSE(key(date, time)) << date.toStdString() << " " << time.toStdString();
}
