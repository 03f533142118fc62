// Planwacht's appointments, recurring appointments and birthdays as one iCalendar file for
// any other calendar.
#include "icalexport.h"

#include "calendarfile.h"
#include "datetimeline.h"
#include "recordfields.h"
#include "records.h"
#include "zonedefinition.h"

#include <QDir>
#include <QHash>

namespace Core::Ical {

namespace {

// Both the whole export and the single-record export put this identifier in their VCALENDAR, so
// the two forms of output name the same producer.
const QString ProductId = QStringLiteral("-//Planwacht//Planwacht//NL");

// Takes `from` itself when its weekday is in the list, else steps forward at most six days: from a
// Saturday with Monday to Friday it gives the Monday two days later. The list must hold at least
// one weekday from 1 to 7, or the loop never ends; herhaaldEvent turns an empty list away first.
QDate firstDayOfKind(QDate from, const QList<int> &weekdays)
{
    QDate day = from;
    while (!weekdays.contains(day.dayOfWeek()))
        day = day.addDays(1);
    return day;
}

// Gives the year itself when it is a leap year, else the nearest one before it: 2025 gives 2024,
// and 2101 gives 2096 because 2100 is not a leap year.
int lastLeapYear(int year)
{
    while (!QDate::isLeapYear(year))
        --year;
    return year;
}

// A trigger relative to the start counts real seconds: on the day the clocks change, an alarm
// at 01:30 for 03:30 lies one hour before it, not two.
Alarm alarmFor(const QString &beschrijving, qint64 offset)
{
    Alarm alarm;
    alarm.action = QStringLiteral("DISPLAY");
    alarm.description = beschrijving;
    alarm.offset = offset;
    return alarm;
}

Moment givenAt(QDate datum, QTime alarmTijd, const QTimeZone &zone)
{
    // Date and time are both taken after the conversion, since the day can change with it: 00:30
    // on 2 July at two hours east of UTC is 22:30 on 1 July.
    const QDateTime given = zonedTime(datum, alarmTijd, zone).toUTC();
    return Moment{Moment::Utc, given.date(), given.time(), {}, {}};
}

QString countWord(int count, const char *one, const char *many)
{
    return QString::number(count) + u' ' + QString::fromUtf8(count == 1 ? one : many);
}

// The event of one appointment record (its five lines); nothing when a date or time is no real
// one.
std::optional<Event> afspraakEvent(const QStringList &record, const QString &uid,
                                   const QTimeZone &zone)
{
    const auto datum = DateLine(record.at(AfspraakRecord::Datum)).date();
    const auto tijd = TimeLine(record.at(AfspraakRecord::Tijd)).time();
    const auto alarmTijd = TimeLine(record.at(AfspraakRecord::AlarmTijd)).time();
    // Later years are refused here because the library cannot write them; the caller then counts
    // the record as unreadable.
    if (!datum || !tijd || !alarmTijd || datum->year() > LastWritableYear)
        return std::nullopt;
    const QString &beschrijving = record.at(AfspraakRecord::Beschrijving);
    Event event;
    event.uid = uid;
    event.summary = beschrijving;
    event.start = Moment::zoned(*datum, *tijd, zoneId(zone));
    // Measured between two moments in the zone, so an alarm before the start gives a negative
    // offset: 09:45 for an appointment at 10:00 gives -900.
    Alarm alarm = alarmFor(
        beschrijving, zonedTime(*datum, *tijd, zone).secsTo(zonedTime(*datum, *alarmTijd, zone)));
    // The record keeps only a flag, not when the alarm was dismissed, so the alarm's own moment
    // serves as ACKNOWLEDGED.
    if (record.at(AfspraakRecord::Vlag) != NotYetGemeld)
        alarm.acknowledged = givenAt(*datum, *alarmTijd, zone);
    event.alarms = {alarm};
    return event;
}

// The event of one recurring appointment record, from its first day on or after `today`.
std::optional<Event> herhaaldEvent(const QStringList &record, const QString &uid, QDate today,
                                   const QTimeZone &zone)
{
    const auto tijd = TimeLine(record.at(HerhRecord::Tijd)).time();
    const auto alarmTijd = TimeLine(record.at(HerhRecord::AlarmTijd)).time();
    // An empty list means a kind that gives no weekdays. It has to be refused before
    // firstDayOfKind, which would search without end.
    const QList<int> days = kindWeekdays(record.at(HerhRecord::Soort));
    if (!tijd || !alarmTijd || days.isEmpty())
        return std::nullopt;
    const QString &beschrijving = record.at(HerhRecord::Beschrijving);
    Event event;
    event.uid = uid;
    event.summary = beschrijving;
    // The start has to be a day the rule itself gives, hence the search from today. Only the date
    // counts: a series whose time has already passed today still starts today.
    event.start = Moment::zoned(firstDayOfKind(today, days), *tijd, zoneId(zone));
    event.rules = {kindRule(days)};
    // The alarm at its time of day on ordinary days.
    event.alarms = {alarmFor(beschrijving, tijd->secsTo(*alarmTijd))};
    return event;
}

// The event of one birthday record, from `today`'s year on.
std::optional<Event> verjaardagEvent(const QStringList &record, const QString &uid, QDate today)
{
    const auto dayMonth = readDayMonth(record.at(VerjaardagRecord::DagMaand));
    if (!dayMonth)
        return std::nullopt;
    const auto [day, month] = *dayMonth;
    Event event;
    event.uid = uid;
    event.summary = QStringLiteral("Verjaardag ") + record.at(VerjaardagRecord::Naam);
    const BirthdayDays days = birthdayDays(day, month, today.year());
    event.start = Moment::day(days.start);
    // The end of an all-day event is exclusive, so the following day makes it last exactly one
    // day.
    event.end = Moment::day(days.start.addDays(1));
    event.rules = {days.rule};
    event.transparent = true;
    return event;
}

} // namespace

// Lists are left out when their count is zero, and the last part is taken off first so that it can
// follow "en": "2 afspraken, 1 herhaalde afspraak en 3 verjaardagen". With a single part nothing
// is left to join and it stands alone.
QString countText(const RecordCounts &counts)
{
    QStringList parts;
    if (counts.afspraken)
        parts << countWord(counts.afspraken, "afspraak", "afspraken");
    if (counts.herhaald)
        parts << countWord(counts.herhaald, "herhaalde afspraak", "herhaalde afspraken");
    if (counts.verjaardagen)
        parts << countWord(counts.verjaardagen, "verjaardag", "verjaardagen");
    if (parts.isEmpty())
        return QStringLiteral("niets");
    const QString last = parts.takeLast();
    return parts.isEmpty() ? last
                           : parts.join(QStringLiteral(", ")) + QStringLiteral(" en ") + last;
}

// Goes through the three lists in turn, making an event of each record and counting what was
// written and what was left out, then writes all events as one calendar. A record that cannot be
// read is skipped and counted; it does not stop the export.
ExportResult exportCalendar(const QStringList &afsprakenData, const QStringList &herhaaldData,
                            const QStringList &verjaardagenData, const QDateTime &now,
                            const QTimeZone &zone, const UidTable &uids)
{
    ExportResult result;
    Calendar calendar;
    // Today as the zone sees it: 23:30 UTC is already the next day one hour east.
    const QDate today = now.toTimeZone(zone).date();
    int firstYear = today.year();
    int lastYear = today.year();

    const RecordLayout a = Layouts::Afspraken;
    const int afspraken = a.completeRecordCount(afsprakenData.size());
    // Lines at the end that do not fill a whole record count as unreadable, so the message at the
    // end accounts for them too.
    result.unreadable.afspraken = a.recordCount(afsprakenData.size()) - afspraken;
    // Worked out for the whole list at once; the identities are then looked up by the record's
    // index, so both must keep the same order.
    const QList<CalendarIdentity> afsprakenIds =
        calendarIdentities(UidList::Afspraken, afsprakenData, uids);
    for (int i = 0; i < afspraken; ++i) {
        const QStringList record = recordLines(afsprakenData, a, i);
        const auto event = afspraakEvent(record, afsprakenIds.at(i).uid, zone);
        if (!event) {
            ++result.unreadable.afspraken;
            continue;
        }
        // Such a record is one occurrence of a series in another calendar, which holds the series
        // itself. The test comes after the reading, so a record with a bad date counts as
        // unreadable and not as an occurrence.
        if (!afsprakenIds.at(i).recurrenceId.isEmpty()) {
            ++result.occurrences;
            continue;
        }
        calendar.events.append(*event);
        // Only appointments that are written widen the range of years the zone definition is asked
        // for.
        firstYear = std::min(firstYear, event->start->date.year());
        lastYear = std::max(lastYear, event->start->date.year());
        ++result.written.afspraken;
    }

    const RecordLayout h = Layouts::Herhaald;
    const int herhaald = h.completeRecordCount(herhaaldData.size());
    result.unreadable.herhaald = h.recordCount(herhaaldData.size()) - herhaald;
    const QList<CalendarIdentity> herhaaldIds =
        calendarIdentities(UidList::Herhaald, herhaaldData, uids);
    for (int i = 0; i < herhaald; ++i) {
        const auto event =
            herhaaldEvent(recordLines(herhaaldData, h, i), herhaaldIds.at(i).uid, today, zone);
        if (!event) {
            ++result.unreadable.herhaald;
            continue;
        }
        calendar.events.append(*event);
        ++result.written.herhaald;
    }

    const RecordLayout v = Layouts::Verjaardagen;
    const int verjaardagen = v.completeRecordCount(verjaardagenData.size());
    result.unreadable.verjaardagen = v.recordCount(verjaardagenData.size()) - verjaardagen;
    const QList<CalendarIdentity> verjaardagenIds =
        calendarIdentities(UidList::Verjaardagen, verjaardagenData, uids);
    for (int i = 0; i < verjaardagen; ++i) {
        const auto event =
            verjaardagEvent(recordLines(verjaardagenData, v, i), verjaardagenIds.at(i).uid, today);
        if (!event) {
            ++result.unreadable.verjaardagen;
            continue;
        }
        calendar.events.append(*event);
        ++result.written.verjaardagen;
    }

    // With today in 2025 and appointments from 2023 to 2027, the years passed are 2023, 2025 and
    // 2027.
    calendar.timeZones = {zoneDefinition(zone, firstYear, today.year(), lastYear)};
    result.data = write(calendar, ProductId, now);
    return result;
}

// Seven weekdays become a daily rule without BYDAY; fewer become a weekly rule naming each day,
// with position 0 for every such day. The size test relies on the list holding no weekday twice.
Rule kindRule(const QList<int> &days)
{
    Rule rule;
    if (days.size() == 7) {
        rule.frequency = Rule::Daily;
    } else {
        rule.frequency = Rule::Weekly;
        for (int day : days)
            rule.byDay.append({day, 0});
    }
    return rule;
}

// A birthday on 29 February repeats on the last day of February: the 28th in ordinary years, the
// 29th in leap years. Its series starts in the last leap year up to `year`, where that date
// exists: for 2025 it starts on 29 February 2024. Other birthdays start in `year` itself.
BirthdayDays birthdayDays(int day, int month, int year)
{
    Rule rule;
    rule.frequency = Rule::Yearly;
    if (day == 29 && month == 2) {
        rule.byMonth = {2};
        rule.byMonthDay = {-1};
        return {QDate(lastLeapYear(year), 2, 29), rule};
    }
    return {QDate(year, month, day), rule};
}

// Makes a calendar of one record with the same event builders as the full export. The result is
// empty both when the record has the wrong number of lines and when its values cannot be read.
QByteArray exportRecord(UidList list, const QStringList &record, const QString &uid,
                        const QDateTime &now, const QTimeZone &zone)
{
    const RecordLayout layout = layoutOf(list);
    // The builders fetch lines by position, so the size must be right before they run.
    if (record.size() != layout.stride)
        return {};
    const QDate today = now.toTimeZone(zone).date();
    std::optional<Event> event;
    switch (list) {
    case UidList::Afspraken:
        event = afspraakEvent(record, uid, zone);
        break;
    case UidList::Herhaald:
        event = herhaaldEvent(record, uid, today, zone);
        break;
    case UidList::Verjaardagen:
        event = verjaardagEvent(record, uid, today);
        break;
    }
    if (!event)
        return {};
    Calendar calendar;
    // A birthday is a whole day without a zone and needs no definition. Each builder sets a start,
    // so it can be read here unchecked.
    if (event->start->kind == Moment::Zoned) {
        const int year = event->start->date.year();
        // The year can lie on either side of today's: an old appointment before it, a weekly
        // series exported on 31 December perhaps after it.
        calendar.timeZones = {zoneDefinition(zone, std::min(year, today.year()), today.year(),
                                             std::max(year, today.year()))};
    }
    calendar.events = {*event};
    return write(calendar, ProductId, now);
}

QString exportMessage(const ExportResult &result, const QString &path)
{
    // Both values go in with one arg call, so a "%2" inside the path is not taken for a
    // placeholder.
    QString message = QStringLiteral("Geëxporteerd naar '%1': %2.")
                          .arg(QDir::toNativeSeparators(path), countText(result.written));
    if (result.unreadable.total() > 0) {
        message += QStringLiteral("\nNiet geëxporteerd omdat een datum, tijd of soort niet "
                                  "klopt: %1.")
                       .arg(countText(result.unreadable));
    }
    if (result.occurrences > 0) {
        // Only the appointments list yields occurrences, so their number goes in the first count
        // and is worded as "afspraak" or "afspraken".
        message += QStringLiteral("\nNiet geëxporteerd: %1 die een keer zijn van een herhaalde "
                                  "afspraak uit een andere agenda; die agenda heeft de herhaling "
                                  "zelf.")
                       .arg(countText({result.occurrences, 0, 0}));
    }
    return message;
}

} // namespace Core::Ical
