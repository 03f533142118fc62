// The checks on typed dates and times that guard the entry dialogs' OK.
#include "inputchecks.h"

#include "conversion.h"

#include <QStringList>

namespace Core {

Controle ControleerTijd(const QString &tijd, const QString &veldwoord)
{
    if (StrToInt(tijd.mid(0, 2)) > 23)
        return {false, u"De " + veldwoord + u" klopt niet: er is een te hoog aantal uren aangegeven."};
    if (StrToInt(tijd.mid(3, 2)) > 59)
        return {false,
                u"De " + veldwoord + u" klopt niet: er is een te hoog aantal minuten aangegeven."};
    return {};
}

Controle ControleerDatum(const QString &datum)
{
    static const QStringList maanden = QStringLiteral("01 02 03 04 05 06 07 08 09 10 11 12").split(u' ');
    static const int hoogsteDag[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

    const QString maand = datum.mid(3, 2);
    const qsizetype index = maanden.indexOf(maand);
    if (index >= 0 && StrToInt(datum.mid(0, 2)) > hoogsteDag[index])
        return {false, QStringLiteral("De datum klopt niet: er is een te hoog aantal dagen aangegeven.")};
    if (StrToInt(maand) > 12)
        return {false,
                QStringLiteral("De datum klopt niet: er is een te hoog aantal maanden aangegeven.")};
    return {};
}

} // namespace Core
