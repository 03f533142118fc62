// The rules behind the list editors: what their lists show, the records they make, and the dates
// of the calendar picker.
#include "editing.h"

#include "conversion.h"
#include "datetimeline.h"
#include "errors.h"

namespace Core {

QString Lijstvulling::detail(int item, int offset) const
{
    if (item < 0 || item >= items.size())
        return NietVanToepassing;
    return details.value(item * detailsPerItem + offset, NietVanToepassing);
}

Lijstvulling vulAfspraken(const QStringList &afsprakenData)
{
    const RecordLayout a = Layouts::Afspraken;
    Lijstvulling vulling;
    vulling.detailsPerItem = 4;
    const int count = a.recordCount(afsprakenData.size());
    for (int k = 0; k < count; ++k) {
        auto regel = [&](int offset) {
            return recordLine(afsprakenData, a, k, offset);
        };
        vulling.items.append(regel(AfspraakRecord::Beschrijving));
        vulling.details << regel(AfspraakRecord::Datum) << regel(AfspraakRecord::AlarmTijd)
                        << regel(AfspraakRecord::Tijd)
                        << alGemeldTekst(regel(AfspraakRecord::Vlag));
    }
    return vulling;
}

Lijstvulling vulHerhAfspr(const QStringList &herhaaldData)
{
    const RecordLayout h = Layouts::Herhaald;
    Lijstvulling vulling;
    vulling.detailsPerItem = 3;
    const int count = h.recordCount(herhaaldData.size());
    for (int k = 0; k < count; ++k) {
        auto regel = [&](int offset) {
            return recordLine(herhaaldData, h, k, offset);
        };
        vulling.items.append(regel(HerhRecord::Beschrijving));
        vulling.details << regel(HerhRecord::Tijd) << regel(HerhRecord::AlarmTijd)
                        << regel(HerhRecord::Soort);
    }
    return vulling;
}

Lijstvulling vulVerjaardagen(const QStringList &verjaardagenData)
{
    const RecordLayout v = Layouts::Verjaardagen;
    Lijstvulling vulling;
    vulling.detailsPerItem = 1;
    const int count = v.recordCount(verjaardagenData.size());
    for (int k = 0; k < count; ++k) {
        vulling.items.append(recordLine(verjaardagenData, v, k, VerjaardagRecord::Naam));
        vulling.details.append(recordLine(verjaardagenData, v, k, VerjaardagRecord::DagMaand));
    }
    return vulling;
}

QString KrijgSoort(const QString &code)
{
    const QStringList &teksten = soortTeksten();
    if (code.size() == 1 && code.at(0) >= u'0' && code.at(0) <= u'9')
        return teksten.at(code.at(0).unicode() - u'0');
    return QStringLiteral("Onbekende soort (%1)").arg(code);
}

int soortIndex(const QString &code)
{
    const int index = StrToInt(code);
    return index >= 0 && index < soortTeksten().size() ? index : -1;
}

QStringList afspraakRegels(const QString &datum, const QString &alarmTijd, const QString &tijd,
                           const QString &beschrijving)
{
    return {datum, alarmTijd, tijd, beschrijving, NogNietGemeld};
}

namespace Kalender {

QString maandNaam(int maand)
{
    static const char *const namen[] = {"Januari",   "Februari", "Maart",    "April",
                                        "Mei",       "Juni",     "Juli",     "Augustus",
                                        "September", "Oktober",  "November", "December"};
    return maand >= 1 && maand <= 12 ? QString::fromLatin1(namen[maand - 1]) : QString();
}

QDate stap(QDate datum, int maanden)
{
    int jaar = datum.year() + maanden / 12;
    int maand = datum.month() + maanden % 12;
    if (maand < 1) {
        maand += 12;
        --jaar;
    } else if (maand > 12) {
        maand -= 12;
        ++jaar;
    }
    if (jaar < EersteJaar || jaar > LaatsteJaar)
        return datum;
    const int dag = std::min(datum.day(), QDate(jaar, maand, 1).daysInMonth());
    return QDate(jaar, maand, dag);
}

QDate laad(QDate huidig, const QString &tekst, QDate vandaag)
{
    // Only the first position of a part tells whether it was typed.
    const DateLine line(tekst);
    auto deel = [](const LineField &field, int vanVandaag) {
        return field.isTyped() ? StrToInt(field.text()) : vanVandaag;
    };
    const int dag = deel(line.day(), vandaag.day());
    const int maand = deel(line.month(), vandaag.month());
    const int jaar = deel(line.year(), vandaag.year());

    // A part out of range leaves the picker's own value of it.
    const int nieuwDag = dag >= 1 && dag <= 31 ? dag : huidig.day();
    const int nieuwMaand = maand >= 1 && maand <= 12 ? maand : huidig.month();
    const int nieuwJaar = jaar >= EersteJaar && jaar <= LaatsteJaar ? jaar : huidig.year();
    if (!QDate::isValid(nieuwJaar, nieuwMaand, nieuwDag))
        throw PlatformError::invalidDateEncode();
    return QDate(nieuwJaar, nieuwMaand, nieuwDag);
}

QString tekst(QDate datum)
{
    return QString::asprintf("%02d-%02d-%04d", datum.day(), datum.month(), datum.year());
}

} // namespace Kalender

} // namespace Core
