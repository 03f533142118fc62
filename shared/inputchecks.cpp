// The checks on typed dates and times that guard the entry dialogs' OK.
#include "inputchecks.h"

#include "conversion.h"
#include "datetimeline.h"

#include <QDate>

namespace Core {

// The typed parts are converted as the platform converts them, so a part that is no number
// raises the platform's error with the part as typed.

Check ControleerTijd(const QString &tijd, const QString &fieldWord)
{
    const TimeLine time(tijd);
    if (StrToInt(time.hour().text()) > 23)
        return {false,
                u"De " + fieldWord + u" klopt niet: er is een te hoog aantal uren aangegeven."};
    if (StrToInt(time.minute().text()) > 59)
        return {false,
                u"De " + fieldWord + u" klopt niet: er is een te hoog aantal minuten aangegeven."};
    return {};
}

Check ControleerDatum(const QString &datum)
{
    static const int highestDay[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    static const QString tooManyDays =
        QStringLiteral("De datum klopt niet: er is een te hoog aantal dagen aangegeven.");

    // The month first: a month above 12 gets its own message, whatever the day. The day
    // message also stands for a day 0, the month message for a month 0: neither exists.
    const DateLine date(datum);
    const int month = StrToInt(date.month().text());
    if (month < 1 || month > 12)
        return {false, QStringLiteral(
                           "De datum klopt niet: er is een te hoog aantal maanden aangegeven.")};
    const int day = StrToInt(date.day().text());
    if (day < 1 || day > highestDay[month - 1])
        return {false, tooManyDays};
    // A birthday has no year and keeps its 29 February; a date with a year has one only in a
    // leap year.
    if (datum.size() > 5) {
        const int year = StrToInt(date.year().text());
        if (year < 1)
            return {false,
                    QStringLiteral("De datum klopt niet: er is een te laag jaartal aangegeven.")};
        if (!QDate::isValid(year, month, day))
            return {false, tooManyDays};
    }
    return {};
}

Check ControleerAfspraak(const QString &datum, const QString &tijd, const QString &alarmTijd)
{
    // Each check runs only when the one before passed: a later field's conversion error must
    // not come before an earlier field's message.
    Check check = ControleerTijd(tijd, QStringLiteral("tijd"));
    if (check.ok)
        check = ControleerTijd(alarmTijd, QStringLiteral("alarmtijd"));
    if (check.ok)
        check = ControleerDatum(datum);
    return check;
}

} // namespace Core
