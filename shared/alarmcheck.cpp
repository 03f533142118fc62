// The alarm check: which entries are due at a given minute, in the order they are reported.
#include "alarmcheck.h"

#include "datetimeline.h"
#include "records.h"

#include <optional>

namespace Core {

namespace {

bool zelfdeTijd(const QString &tijd, const QString &nuTijd, std::optional<int> nuMinuut)
{
    if (tijd == nuTijd)
        return true;
    const std::optional<int> minuut = TimeLine(tijd).minuteOfDay();
    return minuut && minuut == nuMinuut;
}

bool zelfdeDagEnMaand(const QString &dagMaand, const QString &nuDatum)
{
    return dagMaand == QStringView(nuDatum).left(5) ||
           DateLine(dagMaand).sameDayAndMonth(DateLine(nuDatum));
}

void voegToe(QStringList &lijst, const QString &datum, const QString &alarmTijd,
             const QString &tijd, const QString &beschrijving)
{
    lijst << datum << alarmTijd << tijd << beschrijving;
}

// IsGeweest with the current minute read once for a whole list.
bool isGeweest(const QString &datum, const QString &alarmTijd, const Nu &nu,
               std::optional<qint64> nuMoment)
{
    if (datum == nu.datum && alarmTijd == nu.tijd)
        return true;
    const std::optional<qint64> then = momentKey(DateLine(datum), TimeLine(alarmTijd));
    return then && nuMoment && *then <= *nuMoment;
}

} // namespace

bool IsGeweest(const QString &datum, const QString &alarmTijd, const QString &nuDatum,
               const QString &nuTijd)
{
    return isGeweest(datum, alarmTijd, Nu{nuDatum, nuTijd, 0},
                     momentKey(DateLine(nuDatum), TimeLine(nuTijd)));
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
    const std::optional<int> nuMinuut = TimeLine(nu.tijd).minuteOfDay();
    for (int r = 0; r < h.completeRecordCount(herhaaldData.size()); ++r) {
        const QString &alarmTijd = herhaaldData.at(h.line(r, HerhRecord::AlarmTijd));
        if (!zelfdeTijd(alarmTijd, nu.tijd, nuMinuut))
            continue;
        if (soortGeldtOp(herhaaldData.at(h.line(r, HerhRecord::Soort)), nu.weekdag)) {
            voegToe(lijst, NietVanToepassing, alarmTijd,
                    herhaaldData.at(h.line(r, HerhRecord::Tijd)),
                    herhaaldData.at(h.line(r, HerhRecord::Beschrijving)));
        }
    }

    const RecordLayout a = Layouts::Afspraken;
    const std::optional<qint64> nuMoment = momentKey(DateLine(nu.datum), TimeLine(nu.tijd));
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
