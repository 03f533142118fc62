// The checks on typed dates and times that guard the entry dialogs' OK.
#include "inputchecks.h"

#include "conversion.h"
#include "datetimeline.h"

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

    const DateLine date(datum);
    // Only a month written in two digits, "01" to "12", has its days checked.
    const std::optional<int> monthValue =
        date.month().isDigits() ? date.month().value() : std::nullopt;
    if (monthValue && *monthValue >= 1 && *monthValue <= 12 &&
        StrToInt(date.day().text()) > highestDay[*monthValue - 1])
        return {false,
                QStringLiteral("De datum klopt niet: er is een te hoog aantal dagen aangegeven.")};
    if (StrToInt(date.month().text()) > 12)
        return {false, QStringLiteral(
                           "De datum klopt niet: er is een te hoog aantal maanden aangegeven.")};
    return {};
}

} // namespace Core
