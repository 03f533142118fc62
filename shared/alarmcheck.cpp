// The alarm check: which entries are due at a given minute, in the order they are reported.
#include "alarmcheck.h"

#include "conversion.h"
#include "records.h"

#include <optional>
#include <tuple>

namespace Core {

namespace {

// Minutes since midnight of a HH:MM line, read at the fixed places.
std::optional<int> minuutVanDag(const QString &tijd)
{
    const auto hour = digitsAt(tijd, 0, 2);
    const auto minute = digitsAt(tijd, 3, 2);
    if (!hour || !minute)
        return std::nullopt;
    return *hour * 60 + *minute;
}

// Day and month of a DD-MM or DD-MM-YYYY line, read at the fixed places.
std::optional<std::pair<int, int>> dagEnMaand(const QString &datum)
{
    const auto day = digitsAt(datum, 0, 2);
    const auto month = digitsAt(datum, 3, 2);
    if (!day || !month)
        return std::nullopt;
    return std::make_pair(*day, *month);
}

using Moment = std::tuple<int, int, int, int>; // year, month, day, minute of the day

std::optional<Moment> moment(const QString &datum, const QString &tijd)
{
    const auto dm = dagEnMaand(datum);
    const auto year = digitsAt(datum, 6, 4);
    const auto minutes = minuutVanDag(tijd);
    if (!dm || !year || !minutes)
        return std::nullopt;
    return std::make_tuple(*year, dm->second, dm->first, *minutes);
}

bool zelfdeTijd(const QString &tijd, const QString &nuTijd)
{
    if (tijd == nuTijd)
        return true;
    const auto a = minuutVanDag(tijd);
    return a && a == minuutVanDag(nuTijd);
}

bool zelfdeDagEnMaand(const QString &dagMaand, const QString &nuDatum)
{
    if (dagMaand == nuDatum.left(5))
        return true;
    const auto a = dagEnMaand(dagMaand);
    return a && a == dagEnMaand(nuDatum);
}

void voegToe(QStringList &lijst, const QString &datum, const QString &alarmTijd,
             const QString &tijd, const QString &beschrijving)
{
    lijst << datum << alarmTijd << tijd << beschrijving;
}

// IsGeweest with the current minute read once for a whole list.
bool isGeweest(const QString &datum, const QString &alarmTijd, const Nu &nu,
               const std::optional<Moment> &nuMoment)
{
    if (datum == nu.datum && alarmTijd == nu.tijd)
        return true;
    const auto then = moment(datum, alarmTijd);
    return then && nuMoment && *then <= *nuMoment;
}

} // namespace

bool IsGeweest(const QString &datum, const QString &alarmTijd, const QString &nuDatum,
               const QString &nuTijd)
{
    return isGeweest(datum, alarmTijd, Nu{nuDatum, nuTijd, 0}, moment(nuDatum, nuTijd));
}

AlarmCheck ControleerAfspraken(const QStringList &afsprakenData, const QStringList &herhaaldData,
                               const QStringList &verjaardagenData, const Nu &nu,
                               bool feestdagenMelden)
{
    AlarmCheck result;
    QStringList &lijst = result.alarmLijst;

    if (feestdagenMelden) {
        const QString dm = nu.datum.left(5);
        for (const Feestdag &dag : feestdagen()) {
            if (dm == dag.dagMaand)
                voegToe(lijst, dm, NietVanToepassing, NietVanToepassing, dag.naam);
        }
        const RecordLayout v = Layouts::Verjaardagen;
        for (int j = 0; j < v.completeRecordCount(verjaardagenData.size()); ++j) {
            const QString &dagMaand = verjaardagenData.at(v.line(j, VerjaardagRecord::DagMaand));
            if (zelfdeDagEnMaand(dagMaand, nu.datum)) {
                voegToe(lijst, dagMaand, NietVanToepassing, NietVanToepassing,
                        u"Verjaardag " + verjaardagenData.at(v.line(j, VerjaardagRecord::Naam)));
            }
        }
    }

    const RecordLayout h = Layouts::Herhaald;
    for (int r = 0; r < h.completeRecordCount(herhaaldData.size()); ++r) {
        const QString &alarmTijd = herhaaldData.at(h.line(r, HerhRecord::AlarmTijd));
        if (!zelfdeTijd(alarmTijd, nu.tijd))
            continue;
        if (soortGeldtOp(herhaaldData.at(h.line(r, HerhRecord::Soort)), nu.weekdag)) {
            voegToe(lijst, NietVanToepassing, alarmTijd, herhaaldData.at(h.line(r, HerhRecord::Tijd)),
                    herhaaldData.at(h.line(r, HerhRecord::Beschrijving)));
        }
    }

    const RecordLayout a = Layouts::Afspraken;
    const auto nuMoment = moment(nu.datum, nu.tijd);
    for (int i = 0; i < a.completeRecordCount(afsprakenData.size()); ++i) {
        const QString &vlag = afsprakenData.at(a.line(i, AfspraakRecord::Vlag));
        if (vlag.size() != 1 || vlag.front() != u'0') // not NogNietGemeld, without a string compare
            continue;
        const QString &datum = afsprakenData.at(a.line(i, AfspraakRecord::Datum));
        const QString &alarmTijd = afsprakenData.at(a.line(i, AfspraakRecord::AlarmTijd));
        if (!isGeweest(datum, alarmTijd, nu, nuMoment))
            continue;
        voegToe(lijst, datum, alarmTijd, afsprakenData.at(a.line(i, AfspraakRecord::Tijd)),
                afsprakenData.at(a.line(i, AfspraakRecord::Beschrijving)));
        result.gemeld.append(i);
    }
    return result;
}

QString letOpBelmelderOntbreekt(const QString &naam)
{
    return QStringLiteral("LET OP!  Het bij Planwacht behorende programma '%1' is niet gevonden. "
                          "Hierdoor kan er geen alarm worden gegeven als er een afspraak is!")
        .arg(naam);
}

QString letOpAfspraakZonderBelmelder(const QString &naam)
{
    return QStringLiteral("LET OP!  Er is een afspraak of er zijn meerdere afspraken, maar het "
                          "programma '%1' is niet gevonden!")
        .arg(naam);
}

QString notShownMessage(const QString &naam, const QStringList &alarmLijst)
{
    QString text = QStringLiteral("LET OP!  Het programma '%1' kon deze afspraken niet tonen:")
                       .arg(naam);
    const RecordLayout a = Layouts::Alarm;
    for (int i = 0; i < a.completeRecordCount(alarmLijst.size()); ++i) {
        auto regel = [&](int offset) { return alarmLijst.at(a.line(i, offset)); };
        text += u"\r\r" + regel(AlarmRecord::Beschrijving) + u"\rDatum: " +
                regel(AlarmRecord::Datum) + u"   Alarmtijd: " + regel(AlarmRecord::AlarmTijd) +
                u"   Tijd: " + regel(AlarmRecord::Tijd);
    }
    return text;
}

} // namespace Core
