// The fields of the data files' records as calendar values, and calendar texts as the files can
// hold them: both directions of the iCalendar conversion read and write fields through here.
#include "recordfields.h"

#include "datetimeline.h"
#include "linefile.h"
#include "textforms.h"

#include <algorithm>

namespace Core::Ical {

std::optional<std::pair<int, int>> readDayMonth(const QString &line)
{
    // Only the day and month parts are asked of the line, so it needs no year; a missing part or
    // an impossible day such as 31-04 gives nothing.
    const DateLine dayMonth(line);
    const auto day = dayMonth.day().value();
    const auto month = dayMonth.month().value();
    // A leap year, so that 29-02 is a real day.
    if (!day || !month || !QDate(2000, *month, *day).isValid())
        return std::nullopt;
    return std::make_pair(*day, *month);
}

QString dayMonthText(int day, int month)
{
    return QString::asprintf("%02d-%02d", day, month);
}

FileText fileText(const QString &text)
{
    FileText result;
    result.text.reserve(std::min<qsizetype>(text.size(), MaxTextLength));
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Tested before a further character is taken, so a result of exactly 250 characters is not
        // marked as cut; `cut` is set only when more text is waiting.
        if (result.text.size() == MaxTextLength) {
            result.cut = true;
            break;
        }
        const QChar c = text.at(i);
        // Must come before the single-character tests, which would otherwise judge the two halves
        // one by one.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i; // one character, one replacement
            result.text.append(u'?');
            result.replaced = true;
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            // A blank for a control character is not reported: `replaced` is set only where a "?"
            // goes in.
            result.text.append(u' ');
        } else if (!LineFile::isEncodable(c)) {
            result.text.append(u'?');
            result.replaced = true;
        } else {
            result.text.append(c);
        }
    }
    return result;
}

QList<int> kindWeekdays(const QString &code)
{
    // Keeps the default branch below to "3" through "9"; any other single character would reach it
    // and give a meaningless weekday.
    if (code.size() != 1 || code.at(0) < u'0' || code.at(0) > u'9')
        return {};
    switch (code.at(0).unicode() - u'0') {
    case 0:
        return {1, 2, 3, 4, 5, 6, 7};
    case 1:
        return {1, 2, 3, 4, 5};
    case 2:
        return {6, 7};
    default: // "3" Monday ... "9" Sunday
        return {code.at(0).unicode() - u'0' - 2};
    }
}

std::optional<QString> kindForWeekdays(QList<int> weekdays)
{
    // Sorted and without duplicates, as the kinds' own lists are, so that plain list equality
    // decides: {7, 6, 6} becomes {6, 7} and gives "2". An empty set matches no kind.
    std::sort(weekdays.begin(), weekdays.end());
    weekdays.erase(std::unique(weekdays.begin(), weekdays.end()), weekdays.end());
    for (char code = '0'; code <= '9'; ++code) {
        const QString text(QChar::fromLatin1(code));
        if (kindWeekdays(text) == weekdays)
            return text;
    }
    return std::nullopt;
}

QString normalDate(const QString &line)
{
    const auto date = DateLine(line).date();
    return date ? datumText(*date) : line;
}

QString normalTime(const QString &line)
{
    const auto time = TimeLine(line).time();
    return time ? tijdText(*time) : line;
}

QString normalDayMonth(const QString &line)
{
    const auto dm = readDayMonth(line);
    return dm ? dayMonthText(dm->first, dm->second) : line;
}

} // namespace Core::Ical
