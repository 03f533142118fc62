// The date and time lines of the data files ("DD-MM-YYYY", "DD-MM", "HH:MM"), read at their places.
#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

#include <optional>

namespace Core {

// One number of a date or time line: the characters at its fixed places and what they hold.
// A line is written as an entry field gives it, so a blank stands for a position nothing was
// typed in. The parser is inline: the alarm check and the sort read several fields of every
// appointment.
class LineField
{
public:
    LineField() = default;
    LineField(QStringView line, qsizetype position, qsizetype length)
    {
        if (line.size() < position + length) {
            // The line ends inside the field or before it: what there is, and no number.
            if (line.size() > position)
                m_text = line.sliced(position);
            return;
        }
        m_text = QStringView(line.data() + position, length);
        const QChar *c = m_text.data();
        const QChar *const end = c + length;
        while (c != end && *c == u' ')
            ++c;
        if (c == end)
            return;
        const bool blanks = c != m_text.data();
        int value = 0;
        do {
            const unsigned digit = unsigned(c->unicode()) - u'0';
            if (digit > 9)
                return;
            value = value * 10 + int(digit);
        } while (++c != end);
        m_value = value;
        m_digits = !blanks;
    }

    // The characters at the field's places, as far as the line reaches.
    QStringView text() const { return m_text; }

    // The number by value: leading blanks are digits not typed (" 9" holds 9), then digits
    // only. Nothing when the field holds anything else, only blanks, or lies partly past the
    // end of the line.
    std::optional<int> value() const
    {
        return m_value < 0 ? std::nullopt : std::optional<int>(m_value);
    }

    // Every place holds a digit.
    bool isDigits() const { return m_digits; }

    // Something was typed: the first place lies on the line and holds no blank.
    bool isTyped() const { return !m_text.isEmpty() && m_text.front() != u' '; }

private:
    QStringView m_text;
    int m_value = -1; // fields hold at most four digits
    bool m_digits = false;
};

// A date line: day at places 1-2, month at 4-5, year at 7-10; a birthday's line "DD-MM" has no
// year. The separators are not looked at. It reads the line in place: keep the line while the
// date line is used.
class DateLine
{
public:
    explicit DateLine(QStringView line)
        : m_day(line, 0, 2)
        , m_month(line, 3, 2)
        , m_year(line, 6, 4)
    {}
    explicit DateLine(QString &&) = delete; // it would read a line that is gone

    const LineField &day() const { return m_day; }
    const LineField &month() const { return m_month; }
    const LineField &year() const { return m_year; }

    // Both lines hold a day and a month by value, and the same ones.
    bool sameDayAndMonth(const DateLine &other) const
    {
        return m_day.value() && m_month.value() && m_day.value() == other.m_day.value() &&
               m_month.value() == other.m_month.value();
    }

    // The calendar date, when day, month and year by value make a real one.
    std::optional<QDate> date() const;

private:
    LineField m_day;
    LineField m_month;
    LineField m_year;
};

// A time line: hour at places 1-2, minute at 4-5. It reads the line in place, as DateLine does.
class TimeLine
{
public:
    explicit TimeLine(QStringView line)
        : m_line(line)
        , m_hour(line, 0, 2)
        , m_minute(line, 3, 2)
    {}
    explicit TimeLine(QString &&) = delete; // it would read a line that is gone

    const LineField &hour() const { return m_hour; }
    const LineField &minute() const { return m_minute; }

    // Minutes since midnight by value, the hour and minute taken as they are (a line edited by
    // hand may hold "09:75", which counts as 10:15).
    std::optional<int> minuteOfDay() const
    {
        if (!m_hour.value() || !m_minute.value())
            return std::nullopt;
        return *m_hour.value() * 60 + *m_minute.value();
    }

    // The time of day, when the hour is at most 23 and the minute at most 59.
    std::optional<QTime> time() const;

    // The line is exactly "HH:MM": four digits around a colon, and nothing else.
    bool isPlain() const
    {
        return m_line.size() == 5 && m_line.at(2) == u':' && m_hour.isDigits() &&
               m_minute.isDigits();
    }

private:
    QStringView m_line;
    LineField m_hour;
    LineField m_minute;
};

// A date and a time line as one moment: a number that is larger for a later year, then month,
// then day, then minute of the day, each read by value. Nothing when one of them is missing.
inline std::optional<qint64> momentKey(const DateLine &date, const TimeLine &time)
{
    const std::optional<int> year = date.year().value();
    const std::optional<int> month = date.month().value();
    const std::optional<int> day = date.day().value();
    const std::optional<int> minutes = time.minuteOfDay();
    if (!year || !month || !day || !minutes)
        return std::nullopt;
    // Month and day hold two digits, and a minute of the day at most 99 * 60 + 99, so each part
    // stays below the factor it is added under.
    return ((qint64(*year) * 100 + *month) * 100 + *day) * 10000 + *minutes;
}

} // namespace Core
