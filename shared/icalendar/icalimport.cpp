// Events from another calendar's iCalendar file as new appointments, recurring appointments and
// birthdays, and what was left out and why.
#include "icalimport.h"

#include "datetimeline.h"
#include "recordfields.h"
#include "records.h"
#include "textforms.h"

#include <QDir>
#include <QHash>
#include <QSet>

namespace Core::Ical {

namespace {

const QString VerjaardagPrefix = QStringLiteral("Verjaardag ");

// Zones by TZID as the zone database knows them: IANA ids, and the names another desktop uses.
class ZoneCache
{
public:
    QTimeZone zone(const QString &tzid)
    {
        auto it = m_zones.find(tzid);
        if (it == m_zones.end()) {
            // Only names from the list: the zone database would also take a text such as
            // "Eigen" for a rule of its own, with an offset nobody meant.
            QByteArray id = tzid.toUtf8();
            if (!QTimeZone::isTimeZoneIdAvailable(id))
                id = QTimeZone::windowsIdToDefaultIanaId(id);
            it = m_zones.insert(tzid, id.isEmpty() ? QTimeZone() : QTimeZone(id));
        }
        return *it;
    }

private:
    QHash<QString, QTimeZone> m_zones;
};

// The keys by which records count as the same: times and dates by value.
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

QString key(const QStringList &parts)
{
    return parts.join(u'\n');
}

class Importer
{
public:
    Importer(const ImportOptions &options)
        : m_options(options)
        , m_now(options.now.toTimeZone(options.zone))
        , m_longAgo(m_now.addYears(-1))
    {
        const QTime t = m_now.time();
        m_currentMinute = QDateTime(m_now.date(), QTime(t.hour(), t.minute()), options.zone);
    }

    void know(const QStringList &afsprakenData, const QStringList &herhaaldData,
              const QStringList &verjaardagenData);
    void take(const Event &event);

    ImportResult result;

private:
    std::optional<QDateTime> toLocal(const Moment &m);
    QDateTime endOf(const Event &event, const QDateTime &start);
    bool longPastSeries(const Rule &rule, const QDateTime &start);
    QString text(const QString &from);
    struct AlarmTime
    {
        QString tijd;
        bool acknowledged;
    };
    AlarmTime alarmTime(const Event &event, const QDateTime &start, const QDateTime &end);
    void takeOnce(const Event &event, const QDateTime &start);
    void takeSeries(const Event &event, const QDateTime &start);
    void takeBirthday(const Event &event);
    void skip(SkipReason reason) { ++result.skipped[reason]; }

    const ImportOptions &m_options;
    QDateTime m_now;
    QDateTime m_longAgo;
    QDateTime m_currentMinute;
    ZoneCache m_zones;
    QSet<QString> m_afspraken;
    QSet<QString> m_herhaald;
    QSet<QString> m_verjaardagen;
};

void Importer::know(const QStringList &afsprakenData, const QStringList &herhaaldData,
                    const QStringList &verjaardagenData)
{
    const RecordLayout a = Layouts::Afspraken;
    for (int i = 0; i < a.completeRecordCount(afsprakenData.size()); ++i) {
        m_afspraken.insert(key({normalDate(afsprakenData.at(a.line(i, AfspraakRecord::Datum))),
                                normalTime(afsprakenData.at(a.line(i, AfspraakRecord::Tijd))),
                                afsprakenData.at(a.line(i, AfspraakRecord::Beschrijving))}));
    }
    const RecordLayout h = Layouts::Herhaald;
    for (int i = 0; i < h.completeRecordCount(herhaaldData.size()); ++i) {
        m_herhaald.insert(key({normalTime(herhaaldData.at(h.line(i, HerhRecord::Tijd))),
                               herhaaldData.at(h.line(i, HerhRecord::Soort)),
                               herhaaldData.at(h.line(i, HerhRecord::Beschrijving))}));
    }
    const RecordLayout v = Layouts::Verjaardagen;
    for (int i = 0; i < v.completeRecordCount(verjaardagenData.size()); ++i) {
        m_verjaardagen.insert(
            key({normalDayMonth(verjaardagenData.at(v.line(i, VerjaardagRecord::DagMaand))),
                 verjaardagenData.at(v.line(i, VerjaardagRecord::Naam))}));
    }
}

std::optional<QDateTime> Importer::toLocal(const Moment &m)
{
    switch (m.kind) {
    case Moment::Date:
        return QDateTime(m.date, QTime(0, 0), m_options.zone);
    case Moment::Floating:
        return QDateTime(m.date, m.time, m_options.zone);
    case Moment::Utc:
        return QDateTime(m.date, m.time, Qt::UTC).toTimeZone(m_options.zone);
    case Moment::Zoned:
        break;
    }
    const QTimeZone zone = m_zones.zone(m.tzid);
    if (zone.isValid())
        return QDateTime(m.date, m.time, zone).toTimeZone(m_options.zone);
    // A zone only the file itself defines: the library converted it.
    if (m.utc)
        return QDateTime::fromSecsSinceEpoch(*m.utc, m_options.zone);
    return std::nullopt;
}

QDateTime Importer::endOf(const Event &event, const QDateTime &start)
{
    if (event.end) {
        if (const auto end = toLocal(*event.end))
            return *end;
    }
    if (event.duration)
        return start.addSecs(*event.duration);
    return event.start->kind == Moment::Date ? start.addDays(1) : start;
}

// Whether a series that ends had its last occurrence more than a year ago. For a count the
// last occurrence is reckoned from the longest its periods can be, so no series still running
// is taken for past.
bool Importer::longPastSeries(const Rule &rule, const QDateTime &start)
{
    if (rule.until) {
        const auto until = toLocal(*rule.until);
        return until && *until < m_longAgo;
    }
    // In floating point: a count and interval from a file can be as large as their fields.
    static const double longestPeriod[] = {1, 60, 3600, 86400, 7 * 86400, 31 * 86400, 366 * 86400};
    const double span = longestPeriod[rule.frequency] * std::max(rule.interval, 1) * rule.count;
    return span < double(start.secsTo(m_longAgo));
}

QString Importer::text(const QString &from)
{
    const FileText fitted = fileText(from);
    result.cut += fitted.cut;
    result.replaced += fitted.replaced;
    return fitted.text;
}

// The alarm time of an occurrence at `start`: its first display or audio alarm, else the start.
// An alarm on another day than the start is given at the start or the end of its day.
Importer::AlarmTime Importer::alarmTime(const Event &event, const QDateTime &start,
                                        const QDateTime &end)
{
    QDateTime alarm = start;
    bool acknowledged = false;
    for (const Alarm &a : event.alarms) {
        if (a.action != QLatin1String("DISPLAY") && a.action != QLatin1String("AUDIO"))
            continue;
        if (a.at) {
            if (const auto at = toLocal(*a.at))
                alarm = *at;
        } else if (a.offset) {
            alarm = (a.relativeToEnd ? end : start).addSecs(*a.offset);
        }
        acknowledged = a.acknowledged.has_value();
        break;
    }
    if (alarm.date() < start.date())
        return {QStringLiteral("00:00"), acknowledged};
    if (alarm.date() > start.date())
        return {QStringLiteral("23:59"), acknowledged};
    return {tijdText(alarm.time()), acknowledged};
}

void Importer::takeOnce(const Event &event, const QDateTime &start)
{
    if (endOf(event, start) < m_longAgo)
        return skip(SkipReason::LongPast);
    if (event.start->kind == Moment::Date)
        return skip(SkipReason::AllDay);
    const QString datum = datumText(start.date());
    const QString tijd = tijdText(start.time());
    const QString beschrijving = text(event.summary);
    if (m_afspraken.contains(key({datum, tijd, beschrijving})))
        return skip(SkipReason::AlreadyPresent);
    const AlarmTime alarm = alarmTime(event, start, endOf(event, start));
    // An alarm in the current minute is still to come: the next check gives it.
    const bool given = alarm.acknowledged || QDateTime(start.date(), *TimeLine(alarm.tijd).time(),
                                                       m_options.zone) < m_currentMinute;
    m_afspraken.insert(key({datum, tijd, beschrijving}));
    result.afspraken.append(
        afspraakLines(datum, alarm.tijd, tijd, beschrijving, given ? Gemeld : NotYetGemeld));
}

void Importer::takeSeries(const Event &event, const QDateTime &start)
{
    const Rule &rule = event.rules.front();
    if (rule.count > 0 || rule.until)
        return skip(longPastSeries(rule, start) ? SkipReason::LongPast : SkipReason::RuleWithEnd);
    if (event.hasExtraDates)
        return skip(SkipReason::RuleWithExceptions);
    if (event.rules.size() > 1 || rule.interval != 1 || rule.otherParts ||
        !rule.byMonth.isEmpty() || !rule.byMonthDay.isEmpty())
        return skip(SkipReason::UnknownRule);

    const Moment &first = *event.start;
    QList<int> days;
    for (const RuleDay &day : rule.byDay) {
        if (day.position != 0)
            return skip(SkipReason::UnknownRule);
        days.append(day.weekday);
    }
    if (days.isEmpty()) {
        if (rule.frequency == Rule::Daily)
            days = {1, 2, 3, 4, 5, 6, 7};
        else if (rule.frequency == Rule::Weekly)
            days = {first.date.dayOfWeek()};
    }
    if (rule.frequency != Rule::Daily && rule.frequency != Rule::Weekly)
        return skip(SkipReason::UnknownRule);

    // The time of day as it falls today (or on the first day, when that is later): where the
    // event's zone and ours change to summer time on different days, that is the time that
    // holds now. Where the days differ, the weekdays move along.
    QDateTime local = start;
    qint64 shift = start.date().toJulianDay() - first.date.toJulianDay();
    const QTimeZone zone = first.kind == Moment::Utc     ? QTimeZone::utc()
                           : first.kind == Moment::Zoned ? m_zones.zone(first.tzid)
                                                         : QTimeZone();
    if (zone.isValid()) {
        const QDate day = std::max(first.date, m_now.toTimeZone(zone).date());
        local = QDateTime(day, first.time, zone).toTimeZone(m_options.zone);
        shift = local.date().toJulianDay() - day.toJulianDay();
    }
    for (int &day : days)
        day = int((day - 1 + shift + 7) % 7) + 1;
    const auto soort = kindForWeekdays(days);
    if (!soort)
        return skip(SkipReason::UnknownRule);

    const QString tijd = tijdText(local.time());
    const QString beschrijving = text(event.summary);
    if (m_herhaald.contains(key({tijd, *soort, beschrijving})))
        return skip(SkipReason::AlreadyPresent);
    const QDateTime end = local.addSecs(start.secsTo(endOf(event, start)));
    const QString alarmTijd = alarmTime(event, local, end).tijd;
    m_herhaald.insert(key({tijd, *soort, beschrijving}));
    result.herhaald.append({tijd, alarmTijd, *soort, beschrijving});
}

void Importer::takeBirthday(const Event &event)
{
    const QDate date = event.start->date;
    if (event.rules.isEmpty())
        return skip(SkipReason::AllDay);
    const Rule &rule = event.rules.front();
    if (rule.frequency != Rule::Yearly || event.rules.size() > 1)
        return skip(SkipReason::AllDay);
    if (rule.count > 0 || rule.until)
        return skip(longPastSeries(rule, QDateTime(date, QTime(0, 0), m_options.zone))
                        ? SkipReason::LongPast
                        : SkipReason::RuleWithEnd);
    int day = date.day();
    int month = date.month();
    const bool lastOfFebruary = rule.byMonth == QList<int>{2} && rule.byMonthDay == QList<int>{-1};
    const bool onItsDate = (rule.byMonth.isEmpty() || rule.byMonth == QList<int>{month}) &&
                           (rule.byMonthDay.isEmpty() || rule.byMonthDay == QList<int>{day});
    if (rule.interval != 1 || rule.otherParts || !rule.byDay.isEmpty() ||
        !(lastOfFebruary || onItsDate))
        return skip(SkipReason::AllDay);
    if (lastOfFebruary) {
        day = 29;
        month = 2;
    }
    if (!m_options.verjaardagen)
        return skip(SkipReason::YearlyNotChosen);

    QString name = event.summary;
    if (name.startsWith(VerjaardagPrefix))
        name.remove(0, VerjaardagPrefix.size());
    name = text(name);
    const QString dagMaand = dayMonthText(day, month);
    if (m_verjaardagen.contains(key({dagMaand, name})))
        return skip(SkipReason::AlreadyPresent);
    m_verjaardagen.insert(key({dagMaand, name}));
    result.verjaardagen.append({dagMaand, name});
}

void Importer::take(const Event &event)
{
    if (event.replacesOccurrence)
        return skip(SkipReason::ChangedOccurrence);
    if (event.cancelled)
        return skip(SkipReason::Cancelled);
    if (event.start->kind == Moment::Date && !event.rules.isEmpty())
        return takeBirthday(event);
    const auto start = toLocal(*event.start);
    if (!start)
        return skip(SkipReason::UnknownZone);
    if (event.rules.isEmpty())
        takeOnce(event, *start);
    else
        takeSeries(event, *start);
}

QString countOf(int count, const QString &what)
{
    return QStringLiteral("- %1: %2").arg(what).arg(count);
}

} // namespace

QString skipReasonText(SkipReason reason)
{
    switch (reason) {
    case SkipReason::AlreadyPresent:
        return QStringLiteral("stond er al in (zelfde datum, tijd en beschrijving)");
    case SkipReason::LongPast:
        return QStringLiteral("meer dan een jaar geleden afgelopen");
    case SkipReason::NotAnEvent:
        return QStringLiteral("taak of notitie, geen afspraak");
    case SkipReason::Cancelled:
        return QStringLiteral("afgezegd");
    case SkipReason::ChangedOccurrence:
        return QStringLiteral("gewijzigde keer van een herhaalde afspraak");
    case SkipReason::UnknownZone:
        return QStringLiteral("onbekende tijdzone");
    case SkipReason::AllDay:
        return QStringLiteral("duurt de hele dag en komt niet jaarlijks terug");
    case SkipReason::YearlyNotChosen:
        return QStringLiteral("jaarlijks terugkerende dag (verjaardagen niet gekozen)");
    case SkipReason::UnknownRule:
        return QStringLiteral("herhaling die Planwacht niet kent");
    case SkipReason::RuleWithEnd:
        return QStringLiteral("herhaling met een einde (herhaalde afspraken in Planwacht lopen "
                              "altijd door)");
    case SkipReason::RuleWithExceptions:
        return QStringLiteral("herhaling met uitzonderingen of extra dagen");
    }
    return {};
}

RecordCounts ImportResult::added() const
{
    return {int(afspraken.size()), int(herhaald.size()), int(verjaardagen.size())};
}

int ImportResult::skippedCount() const
{
    int count = 0;
    for (const auto &[reason, n] : skipped)
        count += n;
    return count;
}

ImportResult importCalendar(const QByteArray &bytes, const QStringList &afsprakenData,
                            const QStringList &herhaaldData, const QStringList &verjaardagenData,
                            const ImportOptions &options)
{
    const ReadResult read = Ical::read(bytes);
    Importer importer(options);
    if (read.error != ReadResult::None) {
        importer.result.error = read.error;
        importer.result.errorProperty = read.property;
        importer.result.errorWhere = read.where;
        return importer.result;
    }
    importer.know(afsprakenData, herhaaldData, verjaardagenData);
    for (const Event &event : read.calendar.events)
        importer.take(event);
    if (read.calendar.otherEntries > 0)
        importer.result.skipped[SkipReason::NotAnEvent] += read.calendar.otherEntries;
    return importer.result;
}

QString unreadableMessage(const QString &path)
{
    return QStringLiteral("Het bestand '%1' kan niet worden gelezen. Er is niets geïmporteerd.")
        .arg(QDir::toNativeSeparators(path));
}

QString importMessage(const ImportResult &result, const QString &path)
{
    const QString bestand = QDir::toNativeSeparators(path);
    // What the error concerns, cut so that a line of junk cannot flood the message.
    const QString where =
        result.errorWhere.size() > 80 ? result.errorWhere.left(80) + u'…' : result.errorWhere;
    QString errorText;
    switch (result.error) {
    case ReadResult::None:
        break;
    case ReadResult::Empty:
        errorText = QStringLiteral("Het bestand '%1' is leeg.").arg(bestand);
        break;
    case ReadResult::NotCalendar:
        errorText =
            QStringLiteral("Het bestand '%1' is geen iCalendar-bestand (.ics).").arg(bestand);
        break;
    case ReadResult::Truncated:
        errorText =
            QStringLiteral("Het bestand '%1' is onvolledig: de agenda erin houdt niet goed op "
                           "(END:VCALENDAR ontbreekt of staat niet op zijn plaats).")
                .arg(bestand);
        break;
    case ReadResult::BadLine:
        errorText =
            QStringLiteral("Het bestand '%1' bevat een regel die geen iCalendar is: \"%2\".")
                .arg(bestand, where);
        break;
    case ReadResult::InvalidValue:
        errorText =
            QStringLiteral("In het bestand '%1' heeft de afspraak '%2' een ongeldige datum, "
                           "tijd of herhaling (%3).")
                .arg(bestand, where, result.errorProperty);
        break;
    case ReadResult::MissingStart:
        errorText = QStringLiteral("In het bestand '%1' heeft de afspraak '%2' geen begintijd "
                                   "(DTSTART).")
                        .arg(bestand, where);
        break;
    }
    if (!errorText.isEmpty())
        return errorText + QStringLiteral(" Er is niets geïmporteerd.");

    QStringList lines;
    lines << QStringLiteral("Geïmporteerd uit '%1': %2.").arg(bestand, countText(result.added()));
    if (const int n = result.skippedCount()) {
        lines << QStringLiteral("Overgeslagen: %1, namelijk:").arg(n);
        for (const auto &[reason, count] : result.skipped)
            lines << countOf(count, skipReasonText(reason));
    }
    if (result.cut) {
        lines << QStringLiteral("Ingekort tot %1 tekens: %2 beschrijving(en).")
                     .arg(MaxTextLength)
                     .arg(result.cut);
    }
    if (result.replaced) {
        lines << QStringLiteral("Tekens die de bestanden niet kunnen bewaren zijn vervangen door "
                                "\"?\" in %1 beschrijving(en).")
                     .arg(result.replaced);
    }
    return lines.join(u'\n');
}

} // namespace Core::Ical
