// The alarm check: which entries are due at a given minute, in the order they are reported.
#include "alarmcheck.h"

#include "datetimeline.h"
#include "records.h"
#include "textforms.h"

#include <optional>

namespace Core {

namespace {

bool sameTijd(const QString &tijd, const QString &nowTijd, std::optional<int> nowMinute)
{
    if (tijd == nowTijd)
        return true;
    const std::optional<int> minute = TimeLine(tijd).minuteOfDay();
    return minute && minute == nowMinute;
}

bool sameDagMaand(const QString &dagMaand, const QString &nowDatum)
{
    return dagMaand == QStringView(nowDatum).left(5) ||
           DateLine(dagMaand).sameDayAndMonth(DateLine(nowDatum));
}

void addRecord(QStringList &list, const QString &datum, const QString &alarmTijd,
               const QString &tijd, const QString &beschrijving)
{
    list << datum << alarmTijd << tijd << beschrijving;
}

// IsGeweest with the current minute read once for a whole list.
bool isGeweest(const QString &datum, const QString &alarmTijd, const Now &now,
               std::optional<qint64> nowMoment)
{
    if (datum == now.datum && alarmTijd == now.tijd)
        return true;
    const std::optional<qint64> then = momentKey(DateLine(datum), TimeLine(alarmTijd));
    return then && nowMoment && *then <= *nowMoment;
}

} // namespace

Now Now::at(const QDateTime &moment)
{
    return {datumText(moment.date()), tijdText(moment.time()), weekdayNumber(moment.date()),
            moment};
}

bool IsGeweest(const QString &datum, const QString &alarmTijd, const QString &nowDatum,
               const QString &nowTijd)
{
    return isGeweest(datum, alarmTijd, Now{nowDatum, nowTijd, 0},
                     momentKey(DateLine(nowDatum), TimeLine(nowTijd)));
}

AlarmCheck ControleerAfspraken(const QStringList &afsprakenData, const QStringList &herhaaldData,
                               const QStringList &verjaardagenData, const Now &now,
                               bool feestdagenMelden)
{
    AlarmCheck result;
    QStringList &list = result.alarmList;

    if (feestdagenMelden) {
        const QString dm = now.datum.left(5);
        for (const Feestdag &day : feestdagen(DateLine(now.datum).year().value().value_or(0))) {
            if (dm == day.dagMaand)
                addRecord(list, dm, NotApplicable, NotApplicable, day.name);
        }
        const RecordLayout v = Layouts::Verjaardagen;
        for (int j = 0; j < v.completeRecordCount(verjaardagenData.size()); ++j) {
            const QString &dagMaand = verjaardagenData.at(v.line(j, VerjaardagRecord::DagMaand));
            if (sameDagMaand(dagMaand, now.datum)) {
                addRecord(list, dagMaand, NotApplicable, NotApplicable,
                          u"Verjaardag " + verjaardagenData.at(v.line(j, VerjaardagRecord::Naam)));
            }
        }
    }

    const RecordLayout h = Layouts::Herhaald;
    const std::optional<int> nowMinute = TimeLine(now.tijd).minuteOfDay();
    for (int r = 0; r < h.completeRecordCount(herhaaldData.size()); ++r) {
        const QString &alarmTijd = herhaaldData.at(h.line(r, HerhRecord::AlarmTijd));
        if (!sameTijd(alarmTijd, now.tijd, nowMinute))
            continue;
        if (soortAppliesOn(herhaaldData.at(h.line(r, HerhRecord::Soort)), now.weekday)) {
            addRecord(list, NotApplicable, alarmTijd, herhaaldData.at(h.line(r, HerhRecord::Tijd)),
                      herhaaldData.at(h.line(r, HerhRecord::Beschrijving)));
        }
    }

    const RecordLayout a = Layouts::Afspraken;
    const std::optional<qint64> nowMoment = momentKey(DateLine(now.datum), TimeLine(now.tijd));
    for (int i = 0; i < a.completeRecordCount(afsprakenData.size()); ++i) {
        const QString &flag = afsprakenData.at(a.line(i, AfspraakRecord::Vlag));
        if (flag.size() != 1 || flag.front() != u'0') // not NotYetGemeld, without a string compare
            continue;
        const QString &datum = afsprakenData.at(a.line(i, AfspraakRecord::Datum));
        const QString &alarmTijd = afsprakenData.at(a.line(i, AfspraakRecord::AlarmTijd));
        if (!isGeweest(datum, alarmTijd, now, nowMoment))
            continue;
        addRecord(list, datum, alarmTijd, afsprakenData.at(a.line(i, AfspraakRecord::Tijd)),
                  afsprakenData.at(a.line(i, AfspraakRecord::Beschrijving)));
        result.gemeld.append(i);
    }
    return result;
}

QString belmelderMissing(const QString &name)
{
    return QStringLiteral("LET OP!  Het bij Planwacht behorende programma '%1' is niet gevonden. "
                          "Hierdoor kan er geen alarm worden gegeven als er een afspraak is!")
        .arg(name);
}

QString belmelderCouldNotShow(const QString &name)
{
    return QStringLiteral("LET OP!  Er is een afspraak of er zijn meerdere afspraken, maar het "
                          "programma '%1' is niet gevonden!")
        .arg(name);
}

QString notShownMessage(const QString &name, const QStringList &alarmList)
{
    QString text =
        QStringLiteral("LET OP!  Het programma '%1' kon deze afspraken niet tonen:").arg(name);
    const RecordLayout a = Layouts::Alarm;
    for (int i = 0; i < a.completeRecordCount(alarmList.size()); ++i) {
        auto lineAt = [&](int offset) {
            return alarmList.at(a.line(i, offset));
        };
        text += u"\r\r" + lineAt(AlarmRecord::Beschrijving) + u"\rDatum: " +
                lineAt(AlarmRecord::Datum) + u"   Alarmtijd: " + lineAt(AlarmRecord::AlarmTijd) +
                u"   Tijd: " + lineAt(AlarmRecord::Tijd);
    }
    return text;
}

} // namespace Core
