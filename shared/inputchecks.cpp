// The checks on typed dates and times that guard the entry dialogs' OK.
#include "inputchecks.h"

#include "conversion.h"
#include "datetimeline.h"

namespace Core {

// The typed parts are converted as the platform converts them, so a part that is no number
// raises the platform's error with the part as typed.

Controle ControleerTijd(const QString &tijd, const QString &veldwoord)
{
    const TimeLine time(tijd);
    if (StrToInt(time.hour().text()) > 23)
        return {false,
                u"De " + veldwoord + u" klopt niet: er is een te hoog aantal uren aangegeven."};
    if (StrToInt(time.minute().text()) > 59)
        return {false,
                u"De " + veldwoord + u" klopt niet: er is een te hoog aantal minuten aangegeven."};
    return {};
}

Controle ControleerDatum(const QString &datum)
{
    static const int hoogsteDag[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

    const DateLine date(datum);
    // Only a month written in two digits, "01" to "12", has its days checked.
    const std::optional<int> maand = date.month().isDigits() ? date.month().value() : std::nullopt;
    if (maand && *maand >= 1 && *maand <= 12 &&
        StrToInt(date.day().text()) > hoogsteDag[*maand - 1])
        return {false,
                QStringLiteral("De datum klopt niet: er is een te hoog aantal dagen aangegeven.")};
    if (StrToInt(date.month().text()) > 12)
        return {false, QStringLiteral(
                           "De datum klopt niet: er is een te hoog aantal maanden aangegeven.")};
    return {};
}

} // namespace Core
