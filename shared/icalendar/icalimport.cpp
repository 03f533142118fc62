// Events from another calendar's iCalendar file as new appointments, recurring appointments and
// birthdays, and what was left out and why.
#include "icalimport.h"

#include "datetimeline.h"
#include "recordfields.h"
#include "records.h"
#include "textforms.h"
#include "zonedefinition.h"

#include <QDir>
#include <QHash>
#include <QLocale>
#include <QSet>

namespace Core::Ical {

namespace {

// Taken off the front of a yearly event's summary in takeBirthday, so a birthday exported as
// "Verjaardag <name>" comes back as the bare name and matches the record already in the list.
const QString VerjaardagPrefix = QStringLiteral("Verjaardag ");

// Zones by TZID as the zone database knows them: IANA ids, and the names another desktop uses.
class ZoneCache
{
public:
    // An unknown TZID is stored too, as an invalid zone, so a file that uses it for many events
    // has it looked up once. Callers test isValid().
    QTimeZone zone(const QString &tzid)
    {
        auto it = m_zones.find(tzid);
        if (it == m_zones.end())
            it = m_zones.insert(tzid, knownZone(tzid));
        return *it;
    }

private:
    QHash<QString, QTimeZone> m_zones;
};

// The separator keeps fields apart: {"1", "23"} and {"12", "3"} give different keys, which they
// would not if the parts were simply glued together.
QString key(const QStringList &parts)
{
    return parts.join(u'\n');
}

// An event's name in the summary: its date and the start of its summary.
QString eventName(QDate date, const QString &summary)
{
    // The limit includes the ellipsis: a summary of 75 characters becomes its first 59 and '…'.
    constexpr int Shown = 60;
    // simplified() turns line breaks into single spaces, so a name takes one line in the message
    // whatever the file holds.
    QString text = summary.simplified();
    if (text.isEmpty())
        text = QStringLiteral("(zonder beschrijving)");
    else if (text.size() > Shown)
        text = text.left(Shown - 1) + u'…';
    // To-dos and notes come with an invalid date (see skipOthers) and are shown by their text
    // alone.
    return date.isValid() ? datumText(date) + u' ' + text : text;
}

// An event as the summary names it: made into text only when it is named.
struct EventName
{
    QDate date;
    // A reference, so an EventName may not outlive the event or string it was made from. It is
    // meant to be passed down the call, not kept.
    const QString &summary;

    QString text() const { return eventName(date, summary); }
};

// Writes 5 March 2024 as "20240305", 09:30 that day at a wall time as "20240305T093000", and the
// same as an instant in UTC as "20240305T093000Z". A zoned moment that could not be converted
// comes without `utc` and so gets the wall form too. The text is part of the key by which a later
// import recognises the occurrence, so changing the form makes earlier imports unknown.
QString recurrenceIdText(const Moment &m, const std::optional<QDateTime> &utc)
{
    if (m.kind == Moment::Date)
        return m.date.toString(QStringLiteral("yyyyMMdd"));
    if (utc)
        return utc->toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    return QDateTime(m.date, m.time).toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
}

} // namespace

QTimeZone knownZone(const QString &tzid)
{
    // Only names from the list: the zone database would also take a text such as "Eigen" for a
    // rule of its own, with an offset nobody meant.
    QByteArray id = tzid.toUtf8();
    // The second attempt handles Windows zone names: "W. Europe Standard Time" becomes
    // "Europe/Berlin". A name neither list has leaves `id` empty, which gives the invalid zone.
    if (!QTimeZone::isTimeZoneIdAvailable(id))
        id = QTimeZone::windowsIdToDefaultIanaId(id);
    return id.isEmpty() ? QTimeZone() : QTimeZone(id);
}

// Gives nothing only for a zoned moment whose zone the database does not know and for which the
// file gave no converted instant either. The other three kinds need no lookup.
std::optional<QDateTime> momentIn(const Moment &m, const QTimeZone &zone)
{
    switch (m.kind) {
    case Moment::Date:
        return QDateTime(m.date, QTime(0, 0), zone);
    case Moment::Floating:
        return zonedTime(m.date, m.time, zone);
    case Moment::Utc:
        return QDateTime(m.date, m.time, Qt::UTC).toTimeZone(zone);
    case Moment::Zoned:
        break;
    }
    // The database goes before the instant in m.utc, so a file's own definition counts only for
    // names the database does not have.
    const QTimeZone own = knownZone(m.tzid);
    if (own.isValid())
        return zonedTime(m.date, m.time, own).toTimeZone(zone);
    if (m.utc)
        return QDateTime::fromSecsSinceEpoch(*m.utc, zone);
    return std::nullopt;
}

QString recurrenceIdText(const Moment &m, const QTimeZone &zone)
{
    // A floating time or a date is no fixed instant. Converting it would write it with a 'Z' and
    // tie the identity to the desktop's zone, so the same file read in another zone would give
    // other ids.
    const bool wall = m.kind == Moment::Floating || m.kind == Moment::Date;
    return recurrenceIdText(m, wall ? std::nullopt : momentIn(m, zone));
}

namespace {

class Importer
{
public:
    // Keeps references to both arguments, so they must live as long as the importer. The horizon
    // is counted in days when horizonDays is positive, else in months with a minimum of one: 0
    // days and 0 months still look one month ahead.
    Importer(const ImportOptions &options, const QSet<QString> &known)
        : m_options(options)
        , m_known(known)
        , m_now(options.now.toTimeZone(options.zone))
        , m_longAgo(m_now.addYears(-1))
        , m_today(m_now.date())
        , m_horizon(options.horizonDays > 0 ? m_today.addDays(options.horizonDays)
                                            : m_today.addMonths(std::max(options.horizonMonths, 1)))
    {
        const QTime t = m_now.time();
        // The seconds are dropped: at 14:30:45 this is 14:30:00, so an alarm at 14:30 does not yet
        // count as passed in afspraak.
        m_currentMinute = QDateTime(m_now.date(), QTime(t.hour(), t.minute()), options.zone);
        result.horizon = m_horizon;
    }

    void know(const QStringList &afsprakenData, const QStringList &herhaaldData,
              const QStringList &verjaardagenData);
    void takeAll(const ReadResult &read);
    // To-dos and notes are named as the events left out are: by their summary.
    void skipOthers(const QStringList &summaries)
    {
        // These have no date worth naming, so they pass an invalid one. They go through skip like
        // the events, and are thus counted and limited in the same way.
        for (const QString &summary : summaries)
            skip(SkipReason::NotAnEvent, {QDate(), summary});
    }

    ImportResult result;

private:
    std::optional<QDateTime> toLocal(const Moment &m);
    QDateTime endOf(const Event &event, const QDateTime &start);
    bool longPastSeries(const Rule &rule, const QDateTime &start);
    QString text(const QString &from, int event, const EventName &name);
    // `moved` is set when the alarm fell on another day and was pulled back to the day of the
    // start. The caller must hand it to adjust, since alarmTime itself reports nothing.
    struct AlarmTime
    {
        QString tijd;
        bool acknowledged;
        std::optional<Adjustment> moved;
    };
    AlarmTime alarmTime(const Event &event, const QDateTime &start, const QDateTime &end);
    QStringList afspraak(const Event &event, int index, const QDateTime &start,
                         const EventName &name);
    bool known(const QString &uid, const QString &recurrenceId = {}) const;
    CalendarIdentity claim(const QString &uid, const QString &recurrenceId = {});
    bool steadyAgainstLocal(const Moment &first);
    std::optional<QStringList> kindRecord(const Event &event, const QDateTime &start, int index,
                                          const EventName &name);
    void take(const Event &event, int index);
    void takeOnce(const Event &event, int index, const QDateTime &start);
    void takeSeries(const Event &event, int index, const QDateTime &start);
    void takeOccurrences(const Event &event, int index, const EventName &name);
    void takeBirthday(const Event &event, int index, const EventName &name);
    void skip(SkipReason reason, const EventName &name);
    void adjust(Adjustment adjustment, int event, const EventName &name);

    const ImportOptions &m_options;
    const QSet<QString> &m_known;
    // Set only while takeAll runs. takeOccurrences dereferences it unchecked, so it may not be
    // called from elsewhere.
    const ReadResult *m_read = nullptr;
    // Members are initialised in the order they are declared here, not in that of the
    // constructor's list: m_now must stay before m_longAgo and m_today, and m_today before
    // m_horizon, as each is computed from the one before.
    QDateTime m_now;
    QDateTime m_longAgo;
    QDateTime m_currentMinute;
    QDate m_today;
    QDate m_horizon;
    ZoneCache m_zones;
    // The three sets hold the content keys of the records in the user's lists and, as the import
    // goes on, of those it adds. A file with the same appointment twice therefore adds it once.
    QSet<QString> m_afspraken;
    QSet<QString> m_herhaald;
    QSet<QString> m_verjaardagen;
    QSet<QString> m_series;               // UIDs of the file's series (events with a rule or RDATE)
    QSet<QString> m_changed;              // UIDs with changed occurrences in the file
    QSet<std::pair<int, int>> m_adjusted; // each adjustment named once per event
    QSet<QString> m_claimed;              // calendar identities given in this import
    // Shared by all series of the file: takeOccurrences lowers it for each appointment it adds,
    // and at zero refuses the series that follow.
    int m_occurrencesLeft = ImportLimits::OccurrencesPerImport;
    qint64 m_stepsLeft = ImportLimits::StepsPerImport;
};

// Must run before takeAll, or records already in the lists come in a second time. Dates and times
// are normalised before they enter a key, because the keys they are compared with are built from
// freshly written text.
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
    // A birthday's key has no year, as the record has none: the same name on the same day and
    // month is the same birthday.
    const RecordLayout v = Layouts::Verjaardagen;
    for (int i = 0; i < v.completeRecordCount(verjaardagenData.size()); ++i) {
        m_verjaardagen.insert(
            key({normalDayMonth(verjaardagenData.at(v.line(i, VerjaardagRecord::DagMaand))),
                 verjaardagenData.at(v.line(i, VerjaardagRecord::Naam))}));
    }
}

// Counts every case but makes text for the first NamesShown only. The count can thus exceed the
// number of names, and appendNamed prints the difference as "en N meer".
void Importer::skip(SkipReason reason, const EventName &name)
{
    if (result.skipped[reason]++ < NamesShown)
        result.skippedNames[reason].append(name.text());
}

// `event` is the index in the file. A series passes its own index for each of its occurrences, so
// a long summary cut in fifty appointments is reported once, not fifty times.
void Importer::adjust(Adjustment adjustment, int event, const EventName &name)
{
    if (m_adjusted.contains({int(adjustment), event}))
        return;
    m_adjusted.insert({int(adjustment), event});
    if (result.adjusted[adjustment]++ < NamesShown)
        result.adjustedNames[adjustment].append(name.text());
}

// An event without a UID is never known from an earlier import. Only the content keys can then
// stop it from coming in twice.
bool Importer::known(const QString &uid, const QString &recurrenceId) const
{
    return !uid.isEmpty() && m_known.contains(calendarKey({uid, recurrenceId}));
}

// The identity a new record keeps in the UID file. A file that gives two events one UID (which
// it should not) has the second one's records come in without one: each identity names one
// record.
CalendarIdentity Importer::claim(const QString &uid, const QString &recurrenceId)
{
    const CalendarIdentity identity{uid, recurrenceId};
    // The empty identity is still appended by the callers, so each list of ids stays in step with
    // its list of records, position by position.
    if (uid.isEmpty() || m_claimed.contains(calendarKey(identity)))
        return {};
    m_claimed.insert(calendarKey(identity));
    return identity;
}

// The same cases as in momentIn, but for the desktop's zone and with cached lookups.
// takeOccurrences builds recurrence ids through this one and the public recurrenceIdText through
// momentIn, so the two must agree on every moment or known occurrences are no longer recognised.
std::optional<QDateTime> Importer::toLocal(const Moment &m)
{
    switch (m.kind) {
    case Moment::Date:
        return QDateTime(m.date, QTime(0, 0), m_options.zone);
    case Moment::Floating:
        return zonedTime(m.date, m.time, m_options.zone);
    case Moment::Utc:
        return QDateTime(m.date, m.time, Qt::UTC).toTimeZone(m_options.zone);
    case Moment::Zoned:
        break;
    }
    const QTimeZone zone = m_zones.zone(m.tzid);
    if (zone.isValid())
        return zonedTime(m.date, m.time, zone).toTimeZone(m_options.zone);
    // A zone only the file itself defines: the library converted it.
    if (m.utc)
        return QDateTime::fromSecsSinceEpoch(*m.utc, m_options.zone);
    return std::nullopt;
}

// The first that can be used wins: the given end, then the duration, then a default. An end in an
// unknown zone falls through to the next.
QDateTime Importer::endOf(const Event &event, const QDateTime &start)
{
    if (event.end) {
        if (const auto end = toLocal(*event.end))
            return *end;
    }
    if (event.duration)
        return start.addSecs(*event.duration);
    // With neither end nor duration, an all-day event lasts its one day and a timed event ends at
    // the moment it starts.
    return event.start->kind == Moment::Date ? start.addDays(1) : start;
}

// Whether a series that ends had its last occurrence more than a year ago. For a count the
// last occurrence is reckoned from the longest its periods can be, so no series still running
// is taken for past.
bool Importer::longPastSeries(const Rule &rule, const QDateTime &start)
{
    // An end whose zone is unknown cannot be compared, so the series counts as not past.
    if (rule.until) {
        const auto until = toLocal(*rule.until);
        return until && *until < m_longAgo;
    }
    // In floating point: a count and interval from a file can be as large as their fields.
    static const double longestPeriod[] = {1, 60, 3600, 86400, 7 * 86400, 31 * 86400, 366 * 86400};
    // Call this only for a rule with an end or a count: without either, count is 0, the span is 0,
    // and every series begun over a year ago would look finished. The table is indexed by the
    // frequency, from secondly to yearly, and must follow the order of that enumeration. Example:
    // every 2 weeks, 10 times, gives 604800 * 2 * 10 = 12096000 seconds or 140 days, so the series
    // is past once its start lies more than 140 days before m_longAgo.
    const double span = longestPeriod[rule.frequency] * std::max(rule.interval, 1) * rule.count;
    return span < double(start.secsTo(m_longAgo));
}

// Every summary or name that goes into a record passes here, so what is lost in fitting it to the
// files is reported. Both adjustments can apply to one text.
QString Importer::text(const QString &from, int event, const EventName &name)
{
    const FileText fitted = fileText(from);
    if (fitted.cut)
        adjust(Adjustment::TextCut, event, name);
    if (fitted.replaced)
        adjust(Adjustment::TextReplaced, event, name);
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
        // Alarms of another kind, such as an e-mail, are passed over. The loop goes on to the next
        // until it meets one that is shown or heard.
        if (a.action != QLatin1String("DISPLAY") && a.action != QLatin1String("AUDIO"))
            continue;
        // A fixed alarm time in an unknown zone leaves the alarm at the start of the event.
        if (a.at) {
            if (const auto at = toLocal(*a.at))
                alarm = *at;
        } else if (a.offset) {
            // The offset is in seconds and negative before the moment it counts from: -900 with a
            // start at 10:00 gives 09:45.
            alarm = (a.relativeToEnd ? end : start).addSecs(*a.offset);
        }
        // An acknowledgement before this alarm's moment (an earlier occurrence's) is not of
        // this one; one whose zone is unknown is taken at its word.
        if (a.acknowledged) {
            const auto at = toLocal(*a.acknowledged);
            // For an alarm at 09:45, an acknowledgement at 09:46 the same day counts, and one from
            // last week does not. The comparison uses the alarm's true moment, before it is moved
            // to the day of the start below.
            acknowledged = !at || *at >= alarm;
        }
        break;
    }
    // A record has one date, so its alarm time can only mean that day. A start at 00:10 with an
    // alarm 15 minutes before gives 23:55 on the previous day, which is stored as 00:00 and
    // reported.
    if (alarm.date() < start.date())
        return {QStringLiteral("00:00"), acknowledged, Adjustment::AlarmEarlierDay};
    if (alarm.date() > start.date())
        return {QStringLiteral("23:59"), acknowledged, Adjustment::AlarmLaterDay};
    return {tijdText(alarm.time()), acknowledged, std::nullopt};
}

// The appointment of `event` (or of one occurrence of it) at `start`.
QStringList Importer::afspraak(const Event &event, int index, const QDateTime &start,
                               const EventName &name)
{
    const AlarmTime alarm = alarmTime(event, start, endOf(event, start));
    if (alarm.moved)
        adjust(*alarm.moved, index, name);
    // An alarm in the current minute is still to come: the next check gives it.
    const bool given =
        alarm.acknowledged ||
        (m_options.passedAlarmsGiven &&
         zonedTime(start.date(), *TimeLine(alarm.tijd).time(), m_options.zone) < m_currentMinute);
    // The alarm was kept on the day of the start, so that date and alarm.tijd together give its
    // moment. Unless passedAlarmsGiven is set, only an acknowledged alarm is stored as given.
    return afspraakLines(datumText(start.date()), alarm.tijd, tijdText(start.time()),
                         text(event.summary, index, name), given ? Gemeld : NotYetGemeld);
}

// The order of the checks decides the reason shown: an all-day event of three years ago is
// reported as long past, not as all-day. Events of the last year do come in, and it is their end
// that counts, not their start.
void Importer::takeOnce(const Event &event, int index, const QDateTime &start)
{
    const EventName name{start.date(), event.summary};
    if (endOf(event, start) < m_longAgo)
        return skip(SkipReason::LongPast, name);
    if (event.start->kind == Moment::Date)
        return skip(SkipReason::AllDay, name);
    if (known(event.uid))
        return skip(SkipReason::AlreadyImported, name);
    const QStringList record = afspraak(event, index, start, name);
    // Built from the finished record, not from the event, so a summary that was cut is compared in
    // the form in which the list stores it.
    const QString id = key({record.at(AfspraakRecord::Datum), record.at(AfspraakRecord::Tijd),
                            record.at(AfspraakRecord::Beschrijving)});
    if (m_afspraken.contains(id))
        return skip(SkipReason::AlreadyPresent, name);
    m_afspraken.insert(id);
    result.afspraken.append(record);
    result.afsprakenIds.append(claim(event.uid));
}

// Whether times in the zone of `first` keep their distance to local times from now until the
// horizon: only then does a recurring appointment at one local time of day give them all.
bool Importer::steadyAgainstLocal(const Moment &first)
{
    if (first.kind == Moment::Floating || first.kind == Moment::Date)
        return true;
    // UTC is treated as a zone without clock changes. A desktop zone with summer time therefore
    // makes a UTC series unsteady as soon as a change falls before the horizon.
    const QTimeZone zone = first.kind == Moment::Utc ? QTimeZone::utc() : m_zones.zone(first.tzid);
    // A zone only the file defines: its times are taken one by one, as the library converts them.
    if (!zone.isValid())
        return false;
    const QTimeZone &local = m_options.zone;
    const QDateTime until(m_horizon.addDays(1), QTime(0, 0), local);
    // Example: Amsterdam and New York are usually 6 hours (21600 seconds) apart but 5 hours for
    // some weeks in March, as their clocks change on different days. Amsterdam and Berlin stay at
    // 0.
    auto distance = [&](const QDateTime &at) {
        return local.offsetFromUtc(at) - zone.offsetFromUtc(at);
    };
    const int now = distance(m_now);
    // Either zone can alter the distance, so the changes of both are looked at. When both change
    // at the same instant, the distance afterwards is the same and the series stays steady.
    for (const QTimeZone &changing : {local, zone}) {
        for (const QTimeZone::OffsetData &change : changing.transitions(m_now, until)) {
            if (distance(change.atUtc) != now)
                return false;
        }
    }
    return true;
}

// The recurring appointment of a series that fits one of Planwacht's kinds exactly.
std::optional<QStringList> Importer::kindRecord(const Event &event, const QDateTime &start,
                                                int index, const EventName &name)
{
    // A recurring appointment cannot leave out, add or move a single day, so a series with such
    // exceptions goes to takeOccurrences. So does one with only loose dates, which has no rule at
    // all.
    if (event.rules.size() != 1 || event.hasExtraDates || m_changed.contains(event.uid))
        return std::nullopt;
    const Rule &rule = event.rules.front();
    // Anything that ends the rule, skips periods or narrows it by month has no counterpart in a
    // kind. Returning nothing here is no failure: the occurrences are then written one by one.
    if (rule.count > 0 || rule.until || rule.interval != 1 || rule.otherParts ||
        !rule.byMonth.isEmpty() || !rule.byMonthDay.isEmpty() ||
        (rule.frequency != Rule::Daily && rule.frequency != Rule::Weekly))
        return std::nullopt;
    const Moment &first = *event.start;
    QList<int> days;
    for (const RuleDay &day : rule.byDay) {
        // A position means "the second Monday" and the like, not every Monday.
        if (day.position != 0)
            return std::nullopt;
        days.append(day.weekday);
    }
    // Without named days, a daily rule means all seven and a weekly one the weekday of its first
    // day.
    if (days.isEmpty())
        days = rule.frequency == Rule::Daily ? QList<int>{1, 2, 3, 4, 5, 6, 7}
                                             : QList<int>{first.date.dayOfWeek()};
    if (!steadyAgainstLocal(first))
        return std::nullopt;

    // The time of day as it falls today (or on the first day, when that is later); where the
    // local day differs from the event's, the weekdays move along.
    QDateTime local = start;
    // For a floating time the event's day and the local day are the same and this is 0. For a
    // zoned one it is computed again below for the day that is actually used.
    qint64 shift = start.date().toJulianDay() - first.date.toJulianDay();
    const QTimeZone zone = first.kind == Moment::Utc     ? QTimeZone::utc()
                           : first.kind == Moment::Zoned ? m_zones.zone(first.tzid)
                                                         : QTimeZone();
    // Invalid for a floating time, which is the same on the clock in every zone and needs no
    // conversion.
    if (zone.isValid()) {
        const QDate day = std::max(first.date, m_now.toTimeZone(zone).date());
        local = zonedTime(day, first.time, zone).toTimeZone(m_options.zone);
        shift = local.date().toJulianDay() - day.toJulianDay();
    }
    // Adding 7 keeps the remainder from going negative. With a shift of -1, Monday gives (1 - 1 -
    // 1 + 7) % 7 + 1 = 7, Sunday; with +1, Sunday gives (7 - 1 + 1 + 7) % 7 + 1 = 1, Monday.
    for (int &day : days)
        day = int((day - 1 + shift + 7) % 7) + 1;
    // Not every set of weekdays is a kind. A set without one makes the series go to
    // takeOccurrences.
    const auto soort = kindForWeekdays(days);
    if (!soort)
        return std::nullopt;
    // The event's length is measured at its original start and added to the moved one, so an alarm
    // relative to the end lands right on the day used here.
    const QDateTime end = local.addSecs(start.secsTo(endOf(event, start)));
    const AlarmTime alarm = alarmTime(event, local, end);
    if (alarm.moved)
        adjust(*alarm.moved, index, name);
    // The order must match the positions in HerhRecord, by which takeSeries reads the record back.
    return QStringList{tijdText(local.time()), alarm.tijd, *soort,
                       text(event.summary, index, name)};
}

// Ended and too frequent rules are refused before anything is expanded. What is left becomes one
// recurring appointment if kindRecord can make it, else loose appointments.
void Importer::takeSeries(const Event &event, int index, const QDateTime &start)
{
    const EventName name{start.date(), event.summary};
    for (const Rule &rule : event.rules) {
        if ((rule.count > 0 || rule.until) && longPastSeries(rule, start))
            return skip(SkipReason::LongPast, name);
        if (rule.frequency < Rule::Daily)
            return skip(SkipReason::TooFrequent, name);
    }
    if (const auto record = kindRecord(event, start, index, name)) {
        if (known(event.uid))
            return skip(SkipReason::AlreadyImported, name);
        const QString id = key({record->at(HerhRecord::Tijd), record->at(HerhRecord::Soort),
                                record->at(HerhRecord::Beschrijving)});
        if (m_herhaald.contains(id))
            return skip(SkipReason::AlreadyPresent, name);
        m_herhaald.insert(id);
        result.herhaald.append(*record);
        result.herhaaldIds.append(claim(event.uid));
        return;
    }
    takeOccurrences(event, index, name);
}

// A series Planwacht cannot repeat: one appointment for each occurrence from today up to the
// horizon, each with the series' UID and its own RECURRENCE-ID.
void Importer::takeOccurrences(const Event &event, int index, const EventName &name)
{
    // Once either allowance is used up, later series are reported and not expanded at all. Single
    // events are not held to these limits.
    if (m_occurrencesLeft == 0 || m_stepsLeft <= 0)
        return skip(SkipReason::ImportLimit, name);
    ExpansionWindow window;
    // Begins at midnight and not at the current time, so an occurrence earlier today is still
    // taken.
    window.from = QDateTime(m_today, QTime(0, 0), m_options.zone);
    window.until = QDateTime(m_horizon, QTime(23, 59, 59), m_options.zone);
    window.zone = m_options.zone;
    // The smaller of the two caps. Which of them cut the series is worked out after the loop,
    // because the message differs.
    window.maxOccurrences = std::min(ImportLimits::OccurrencesPerEvent, m_occurrencesLeft);
    window.maxStepsPerRule = ImportLimits::StepsPerRule;
    const Expansion expansion = expand(*m_read, index, window, m_stepsLeft);

    int added = 0;
    int knownBefore = 0;
    int present = 0;
    QDate firstDay;
    for (const Occurrence &occurrence : expansion.occurrences) {
        // A changed occurrence has its text, alarm and time from the event that replaces it, but
        // keeps the UID of the series.
        const Event &source =
            occurrence.changedBy >= 0 ? m_read->calendar.events.at(occurrence.changedBy) : event;
        const auto start = toLocal(occurrence.start);
        // Tests the start that will be stored, in local time. One in an unknown zone is passed
        // over without a count of its own.
        if (!start || start->date() < m_today || start->date() > m_horizon)
            continue;
        // Identity comes from the occurrence's recurrence id and not from its start, so one that
        // is moved to another time is still recognised at the next import.
        const Moment &rid = occurrence.recurrenceId;
        const QString ridText = recurrenceIdText(
            rid,
            rid.kind == Moment::Floating || rid.kind == Moment::Date ? std::nullopt : toLocal(rid));
        if (known(event.uid, ridText)) {
            ++knownBefore;
            continue;
        }
        // `index` stays that of the series, also for a changed occurrence, so adjustments are
        // counted once for the whole series.
        const QStringList record = afspraak(source, index, *start, name);
        const QString id = key({record.at(AfspraakRecord::Datum), record.at(AfspraakRecord::Tijd),
                                record.at(AfspraakRecord::Beschrijving)});
        if (m_afspraken.contains(id)) {
            ++present;
            continue;
        }
        m_afspraken.insert(id);
        result.afspraken.append(record);
        result.afsprakenIds.append(claim(event.uid, ridText));
        // Occurrences that were already there cost nothing; only new appointments use up the
        // import's allowance.
        --m_occurrencesLeft;
        if (added++ == 0)
            firstDay = start->date();
    }

    // Example: with 5 left and a series of 8, five are added, none is left, and the import's limit
    // is named. When some allowance remains, it was the cap for one series that cut it.
    const bool limited =
        expansion.cutAtBudget || (expansion.cutAtOccurrences && m_occurrencesLeft == 0);
    // The first reason that applies stands for the whole series. Earlier imports come first, so
    // importing a file again says so, even when the series was also cut at a limit.
    if (added == 0) {
        if (knownBefore > 0)
            return skip(SkipReason::AlreadyImported, name);
        if (present > 0)
            return skip(SkipReason::AlreadyPresent, name);
        if (limited)
            return skip(SkipReason::ImportLimit, name);
        if (expansion.cutAtSteps)
            return skip(SkipReason::TooManySteps, name);
        if (expansion.unknownRule)
            return skip(SkipReason::UnknownRule, name);
        return skip(SkipReason::NoOccurrence, name);
    }
    // Counts series, not appointments. The name has the date of the first occurrence added, which
    // may be later than the series' own start.
    if (result.series++ < NamesShown)
        result.seriesNames.append(
            QStringLiteral("%1: %2 keer").arg(eventName(firstDay, event.summary)).arg(added));
    if (limited)
        adjust(Adjustment::ImportLimitCut, index, name);
    else if (expansion.cutAtOccurrences)
        adjust(Adjustment::OccurrencesCut, index, name);
    if (expansion.cutAtSteps)
        adjust(Adjustment::StepsCut, index, name);
}

void Importer::takeBirthday(const Event &event, int index, const EventName &name)
{
    const QDate date = event.start->date;
    if (event.rules.isEmpty())
        return skip(SkipReason::AllDay, name);
    const Rule &rule = event.rules.front();
    // All repeating all-day events arrive here, the weekly ones included. Only a single yearly
    // rule can be a birthday.
    if (rule.frequency != Rule::Yearly || event.rules.size() > 1)
        return skip(SkipReason::AllDay, name);
    // A birthday record has no last year, so a yearly rule that ends is refused, with a separate
    // reason when it ended long ago.
    if (rule.count > 0 || rule.until)
        return skip(longPastSeries(rule, QDateTime(date, QTime(0, 0), m_options.zone))
                        ? SkipReason::LongPast
                        : SkipReason::RuleWithEnd,
                    name);
    int day = date.day();
    int month = date.month();
    // The form the export gives a birthday on 29 February: month 2, day -1. It is read back as the
    // 29th below, even when the event's first day is a 28th.
    const bool lastOfFebruary = rule.byMonth == QList<int>{2} && rule.byMonthDay == QList<int>{-1};
    // A rule may repeat the month and day of its start. For a start on 5 May, BYMONTH=5 with
    // BYMONTHDAY=5 passes and BYMONTHDAY=6 does not, as the day stored would then be wrong.
    const bool onItsDate = (rule.byMonth.isEmpty() || rule.byMonth == QList<int>{month}) &&
                           (rule.byMonthDay.isEmpty() || rule.byMonthDay == QList<int>{day});
    if (rule.interval != 1 || rule.otherParts || !rule.byDay.isEmpty() ||
        !(lastOfFebruary || onItsDate))
        return skip(SkipReason::AllDay, name);
    if (event.hasExtraDates)
        return skip(SkipReason::RuleWithExceptions, name);
    if (lastOfFebruary) {
        day = 29;
        month = 2;
    }
    // Tested after the form of the rule, so only days that could have come in as birthdays are
    // reported as not chosen.
    if (!m_options.verjaardagen)
        return skip(SkipReason::YearlyNotChosen, name);
    if (known(event.uid))
        return skip(SkipReason::AlreadyImported, name);

    QString naam = event.summary;
    // Removed before the text is fitted to the files, so the prefix does not use up room meant for
    // the name.
    if (naam.startsWith(VerjaardagPrefix))
        naam.remove(0, VerjaardagPrefix.size());
    naam = text(naam, index, name);
    const QString dagMaand = dayMonthText(day, month);
    if (m_verjaardagen.contains(key({dagMaand, naam})))
        return skip(SkipReason::AlreadyPresent, name);
    m_verjaardagen.insert(key({dagMaand, naam}));
    result.verjaardagen.append({dagMaand, naam});
    result.verjaardagenIds.append(claim(event.uid));
}

// The order of the tests matters: a changed occurrence is settled before the test for cancelled,
// so a cancelled occurrence of a series in the file is not reported by itself. event.start is used
// unchecked because an event without one is a read error, on which importCalendar stops earlier.
void Importer::take(const Event &event, int index)
{
    const auto start = toLocal(*event.start);
    // When the zone is unknown, the date as written in the file is shown, so the user can still
    // find the event.
    const EventName name{start ? start->date() : event.start->date, event.summary};
    if (event.replacesOccurrence) {
        // Part of a series of the file: taken with it.
        if (m_series.contains(event.uid))
            return;
        return skip(SkipReason::ChangedOccurrence, name);
    }
    if (event.cancelled)
        return skip(SkipReason::Cancelled, name);
    if (event.start->kind == Moment::Date && !event.rules.isEmpty())
        return takeBirthday(event, index, name);
    if (!start)
        return skip(SkipReason::UnknownZone, name);
    // An all-day event with loose dates but no rule goes to takeOnce, which refuses it as all-day
    // or long past.
    if (event.rules.isEmpty() && (!event.hasRdates || event.start->kind == Moment::Date))
        takeOnce(event, index, *start);
    else
        takeSeries(event, index, *start);
}

void Importer::takeAll(const ReadResult &read)
{
    m_read = &read;
    // A pass of its own before any event is taken: a file may list a changed occurrence before its
    // series, and both take and kindRecord need the complete sets.
    for (const Event &event : read.calendar.events) {
        if (event.replacesOccurrence)
            m_changed.insert(event.uid);
        else if (!event.rules.isEmpty() || event.hasRdates)
            m_series.insert(event.uid);
    }
    for (int i = 0; i < read.calendar.events.size(); ++i)
        take(read.calendar.events.at(i), i);
    // `read` belongs to the caller, so the pointer is not kept beyond this call.
    m_read = nullptr;
}

// Large numbers as a Dutch reader writes them, whatever the program's locale: "100.000".
QString dutchNumber(qint64 number)
{
    return QLocale(QLocale::Dutch, QLocale::Netherlands).toString(number);
}

// One reason of the summary: its count, then the names it has, then how many more.
void appendNamed(QStringList &lines, const QString &what, int count, const QStringList &names,
                 bool named)
{
    lines << QStringLiteral("- %1: %2").arg(what).arg(count);
    if (!named)
        return;
    for (const QString &name : names)
        lines << QStringLiteral("    ") + name;
    // With 12 cases and 5 names the last line reads "en 7 meer".
    if (count > names.size())
        lines << QStringLiteral("    en %1 meer").arg(count - names.size());
}

} // namespace

QString skipReasonText(SkipReason reason, QDate horizon)
{
    // No default label, so a compiler can warn when a new reason has no text. The return at the
    // end serves only values outside the enumeration.
    switch (reason) {
    case SkipReason::AlreadyPresent:
        return QStringLiteral("stond er al in (zelfde datum, tijd en beschrijving)");
    case SkipReason::AlreadyImported:
        return QStringLiteral("al eerder geïmporteerd (zelfde UID)");
    case SkipReason::LongPast:
        return QStringLiteral("meer dan een jaar geleden afgelopen");
    case SkipReason::NoOccurrence:
        // Without a valid horizon there is no date to name, so the general wording is used.
        return horizon.isValid()
                   ? QStringLiteral("herhaling die van vandaag tot %1 geen enkele keer valt")
                         .arg(datumText(horizon))
                   : QStringLiteral("herhaling die tot de horizon geen enkele keer valt");
    case SkipReason::NotAnEvent:
        return QStringLiteral("taak of notitie, geen afspraak");
    case SkipReason::Cancelled:
        return QStringLiteral("afgezegd");
    case SkipReason::ChangedOccurrence:
        return QStringLiteral("gewijzigde keer van een herhaalde afspraak die niet in het "
                              "bestand staat");
    case SkipReason::UnknownZone:
        return QStringLiteral("onbekende tijdzone");
    case SkipReason::AllDay:
        return QStringLiteral("duurt de hele dag en komt niet jaarlijks terug");
    case SkipReason::YearlyNotChosen:
        return QStringLiteral("jaarlijks terugkerende dag (verjaardagen niet gekozen)");
    case SkipReason::TooFrequent:
        return QStringLiteral("herhaling vaker dan eens per dag");
    case SkipReason::UnknownRule:
        return QStringLiteral("herhaling die Planwacht niet kent");
    case SkipReason::RuleWithEnd:
        return QStringLiteral("jaarlijkse dag met een einde (verjaardagen in Planwacht komen "
                              "altijd terug)");
    case SkipReason::RuleWithExceptions:
        return QStringLiteral("jaarlijkse dag met uitzonderingen of extra dagen");
    case SkipReason::TooManySteps:
        return QStringLiteral("herhaling die meer dan %1 stappen nodig heeft om vandaag te "
                              "bereiken")
            .arg(dutchNumber(ImportLimits::StepsPerRule));
    case SkipReason::ImportLimit:
        return QStringLiteral("grens van één import bereikt (%1 keer of %2 stappen van "
                              "herhalingen)")
            .arg(dutchNumber(ImportLimits::OccurrencesPerImport),
                 dutchNumber(ImportLimits::StepsPerImport));
    }
    return {};
}

QString adjustmentText(Adjustment adjustment)
{
    switch (adjustment) {
    case Adjustment::AlarmEarlierDay:
        return QStringLiteral("alarm op een eerdere dag, nu om 00:00 op de dag zelf");
    case Adjustment::AlarmLaterDay:
        return QStringLiteral("alarm op een latere dag, nu om 23:59 op de dag zelf");
    case Adjustment::TextCut:
        return QStringLiteral("beschrijving ingekort tot %1 tekens").arg(MaxTextLength);
    case Adjustment::TextReplaced:
        return QStringLiteral("tekens die de bestanden niet kunnen bewaren vervangen door \"?\"");
    case Adjustment::OccurrencesCut:
        // One arg() fills both places, as Qt replaces every occurrence of the lowest-numbered
        // marker.
        return QStringLiteral("meer dan %1 keer: alleen de eerste %1")
            .arg(ImportLimits::OccurrencesPerEvent);
    case Adjustment::StepsCut:
        return QStringLiteral("herhaling na %1 stappen afgebroken: alleen de keren tot daar")
            .arg(dutchNumber(ImportLimits::StepsPerRule));
    case Adjustment::ImportLimitCut:
        return QStringLiteral("grens van één import bereikt (%1 keer): de latere keren niet")
            .arg(dutchNumber(ImportLimits::OccurrencesPerImport));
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

// Changes none of the lists it is given: the new records and their identities come back in the
// result for the caller to store. After a read error the result has the error and no records, so a
// damaged file is never imported in part.
ImportResult importCalendar(const QByteArray &bytes, const QStringList &afsprakenData,
                            const QStringList &herhaaldData, const QStringList &verjaardagenData,
                            const ImportOptions &options, const QSet<QString> &known)
{
    // The qualifier is needed: the variable's own name already hides the function in its
    // initialiser.
    const ReadResult read = Ical::read(bytes);
    Importer importer(options, known);
    if (read.error != ReadResult::None) {
        importer.result.error = read.error;
        importer.result.errorProperty = read.property;
        importer.result.errorWhere = read.where;
        return importer.result;
    }
    importer.know(afsprakenData, herhaaldData, verjaardagenData);
    importer.takeAll(read);
    importer.skipOthers(read.calendar.otherNames);
    return importer.result;
}

QString unreadableMessage(const QString &path)
{
    return QStringLiteral("Het bestand '%1' kan niet worden gelezen. Er is niets geïmporteerd.")
        .arg(QDir::toNativeSeparators(path));
}

namespace {

// Either one error sentence or a report, never both. `named` decides whether events are listed by
// name under each count.
QString summary(const ImportResult &result, const QString &path, bool named)
{
    const QString bestand = QDir::toNativeSeparators(path);
    // What the error concerns, cut so that a line of junk cannot flood the message.
    const QString where =
        result.errorWhere.size() > 80 ? result.errorWhere.left(80) + u'…' : result.errorWhere;
    QString errorText;
    switch (result.error) {
    // Leaves errorText empty, which is the test for success below.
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
    case ReadResult::TooLarge:
        // Integer division: the limit is shown in whole megabytes.
        errorText = QStringLiteral("Het bestand '%1' is groter dan %2 MB; zo groot is geen "
                                   "agenda die Planwacht inleest.")
                        .arg(bestand)
                        .arg(MaxFileSize / (1024 * 1024));
        break;
    case ReadResult::TooDeep:
        errorText = QStringLiteral("Het bestand '%1' heeft onderdelen die dieper in elkaar "
                                   "zitten dan een agenda ooit doet (meer dan %2 lagen).")
                        .arg(bestand)
                        .arg(MaxNesting);
        break;
    }
    if (!errorText.isEmpty())
        return errorText + QStringLiteral(" Er is niets geïmporteerd.");

    QStringList lines;
    // The path and the count go in with one arg() call, so a "%2" in a file name is not taken for
    // a marker.
    lines << QStringLiteral("Geïmporteerd uit '%1': %2.").arg(bestand, countText(result.added()));
    // The appointments made from these series are already in the count of the line above; this
    // number is that of the series.
    if (result.series > 0) {
        lines << QStringLiteral("Als losse afspraken tot %1, omdat Planwacht hun herhaling niet "
                                "zelf kan volgen: %2")
                     .arg(datumText(result.horizon))
                     .arg(result.series);
        if (named) {
            for (const QString &name : result.seriesNames)
                lines << QStringLiteral("    ") + name;
            if (result.series > result.seriesNames.size())
                lines << QStringLiteral("    en %1 meer")
                             .arg(result.series - result.seriesNames.size());
        }
    }
    // The line and its list are left out when nothing was skipped.
    if (const int n = result.skippedCount()) {
        lines << QStringLiteral("Overgeslagen: %1, namelijk:").arg(n);
        for (const auto &[reason, count] : result.skipped)
            appendNamed(lines, skipReasonText(reason, result.horizon), count,
                        result.skippedNames.count(reason) ? result.skippedNames.at(reason)
                                                          : QStringList(),
                        named);
    }
    if (!result.adjusted.empty()) {
        int n = 0;
        // A sum of adjustments, not of events: an event with both its alarm moved and its text cut
        // counts twice.
        for (const auto &[adjustment, count] : result.adjusted)
            n += count;
        lines << QStringLiteral("Aangepast: %1, namelijk:").arg(n);
        // at() throws for a missing key. It relies on adjust, which fills the names along with the
        // count.
        for (const auto &[adjustment, count] : result.adjusted)
            appendNamed(lines, adjustmentText(adjustment), count,
                        result.adjustedNames.at(adjustment), named);
    }
    return lines.join(u'\n');
}

} // namespace

QString importMessage(const ImportResult &result, const QString &path)
{
    return summary(result, path, true);
}

QString importOverview(const ImportResult &result, const QString &path)
{
    return summary(result, path, false);
}

BoxText importBoxText(const ImportResult &result, const QString &path)
{
    // About as many lines as a box on a small screen holds.
    constexpr int LinesShownWhole = 30;
    const QString message = importMessage(result, path);
    // Counts line breaks, one fewer than the lines, so a message of exactly 30 lines is still
    // shown whole.
    if (message.count(u'\n') < LinesShownWhole)
        return {message, {}};
    // The short form has the counts without names, and the full message goes with it, so no name
    // is lost when the box cannot hold them all.
    return {importOverview(result, path), message};
}

} // namespace Core::Ical
