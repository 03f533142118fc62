// The fields of the data files' records as calendar values, and calendar texts as the files can
// hold them: both directions of the iCalendar conversion read and write fields through here.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace Core::Ical {

// A description or name from another calendar is cut to this many characters: one line of a
// data file, and more than any list or alarm window shows.
constexpr int MaxTextLength = 250;

// Day and month of a DD-MM line, read by value as DateLine reads them, when they make a real day
// of some year: 29-02 is one too.
std::optional<std::pair<int, int>> readDayMonth(const QString &line);
// "DD-MM" for a day and month.
QString dayMonthText(int day, int month);

// Date, time and day-month lines by value, so that records count as the same whether a field
// was typed " 9:30" or "09:30": each in its written form, or as it stands when it cannot be read.
QString normalDate(const QString &line);
QString normalTime(const QString &line);
QString normalDayMonth(const QString &line);

// A text from another calendar as one line of a data file: line breaks and other control
// characters become blanks, each character the code page lacks becomes "?" (one per character,
// also outside the basic plane), and the whole is cut to MaxTextLength characters.
struct FileText
{
    QString text;
    bool replaced = false; // characters were replaced
    bool cut = false;      // the text was longer
};
FileText fileText(const QString &text);

// The weekdays (1 = Monday ... 7 = Sunday, ascending) on which a recurring appointment of kind
// `code` ("0" to "9") is due; empty for any other code.
QList<int> kindWeekdays(const QString &code);
// The kind code for a set of weekdays, or nothing when no kind has exactly those days.
std::optional<QString> kindForWeekdays(QList<int> weekdays);

} // namespace Core::Ical
