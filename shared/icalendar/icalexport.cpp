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

const QString ProductId = QStringLiteral("-//Planwacht//Planwacht//NL");

QDate firstDayOfKind(QDate from, const QList<int> &weekdays)
{
    QDate day = from;
    while (!weekdays.contains(day.dayOfWeek()))
        day = day.addDays(1);
    return day;
}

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

QString countWord(int count, const char *one, const char *many)
{
    return QString::number(count) + u' ' + QString::fromUtf8(count == 1 ? one : many);
}

} // namespace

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

ExportResult exportCalendar(const QStringList &afsprakenData, const QStringList &herhaaldData,
                            const QStringList &verjaardagenData, const QDateTime &now,
                            const QTimeZone &zone, const UidTable &uids)
{
    ExportResult result;
    Calendar calendar;
    const QDate today = now.toTimeZone(zone).date();
    const QString tzid = zoneId(zone);
    int firstYear = today.year();
    int lastYear = today.year();

    const RecordLayout a = Layouts::Afspraken;
    const int afspraken = a.completeRecordCount(afsprakenData.size());
    result.unreadable.afspraken = a.recordCount(afsprakenData.size()) - afspraken;
    const QList<CalendarIdentity> afsprakenIds =
        calendarIdentities(UidList::Afspraken, afsprakenData, uids);
    for (int i = 0; i < afspraken; ++i) {
        auto line = [&](int offset) -> const QString & {
            return afsprakenData.at(a.line(i, offset));
        };
        const auto datum = DateLine(line(AfspraakRecord::Datum)).date();
        const auto tijd = TimeLine(line(AfspraakRecord::Tijd)).time();
        const auto alarmTijd = TimeLine(line(AfspraakRecord::AlarmTijd)).time();
        if (!datum || !tijd || !alarmTijd || datum->year() > LastWritableYear) {
            ++result.unreadable.afspraken;
            continue;
        }
        if (!afsprakenIds.at(i).recurrenceId.isEmpty()) {
            ++result.occurrences;
            continue;
        }
        const QString &beschrijving = line(AfspraakRecord::Beschrijving);
        Event event;
        event.uid = afsprakenIds.at(i).uid;
        event.summary = beschrijving;
        event.start = Moment::zoned(*datum, *tijd, tzid);
        Alarm alarm =
            alarmFor(beschrijving,
                     QDateTime(*datum, *tijd, zone).secsTo(QDateTime(*datum, *alarmTijd, zone)));
        if (line(AfspraakRecord::Vlag) != NotYetGemeld) {
            const QDateTime given = QDateTime(*datum, *alarmTijd, zone).toUTC();
            alarm.acknowledged = Moment{Moment::Utc, given.date(), given.time(), {}, {}};
        }
        event.alarms = {alarm};
        calendar.events.append(event);
        firstYear = std::min(firstYear, datum->year());
        lastYear = std::max(lastYear, datum->year());
        ++result.written.afspraken;
    }

    const RecordLayout h = Layouts::Herhaald;
    const int herhaald = h.completeRecordCount(herhaaldData.size());
    result.unreadable.herhaald = h.recordCount(herhaaldData.size()) - herhaald;
    const QList<CalendarIdentity> herhaaldIds =
        calendarIdentities(UidList::Herhaald, herhaaldData, uids);
    for (int i = 0; i < herhaald; ++i) {
        auto line = [&](int offset) -> const QString & {
            return herhaaldData.at(h.line(i, offset));
        };
        const auto tijd = TimeLine(line(HerhRecord::Tijd)).time();
        const auto alarmTijd = TimeLine(line(HerhRecord::AlarmTijd)).time();
        const QList<int> days = kindWeekdays(line(HerhRecord::Soort));
        if (!tijd || !alarmTijd || days.isEmpty()) {
            ++result.unreadable.herhaald;
            continue;
        }
        const QString &beschrijving = line(HerhRecord::Beschrijving);
        Event event;
        event.uid = herhaaldIds.at(i).uid;
        event.summary = beschrijving;
        event.start = Moment::zoned(firstDayOfKind(today, days), *tijd, tzid);
        Rule rule;
        if (days.size() == 7) {
            rule.frequency = Rule::Daily;
        } else {
            rule.frequency = Rule::Weekly;
            for (int day : days)
                rule.byDay.append({day, 0});
        }
        event.rules = {rule};
        // The alarm at its time of day on ordinary days.
        event.alarms = {alarmFor(beschrijving, tijd->secsTo(*alarmTijd))};
        calendar.events.append(event);
        ++result.written.herhaald;
    }

    const RecordLayout v = Layouts::Verjaardagen;
    const int verjaardagen = v.completeRecordCount(verjaardagenData.size());
    result.unreadable.verjaardagen = v.recordCount(verjaardagenData.size()) - verjaardagen;
    const QList<CalendarIdentity> verjaardagenIds =
        calendarIdentities(UidList::Verjaardagen, verjaardagenData, uids);
    for (int i = 0; i < verjaardagen; ++i) {
        auto line = [&](int offset) -> const QString & {
            return verjaardagenData.at(v.line(i, offset));
        };
        const auto dayMonth = readDayMonth(line(VerjaardagRecord::DagMaand));
        if (!dayMonth) {
            ++result.unreadable.verjaardagen;
            continue;
        }
        const QString &name = line(VerjaardagRecord::Naam);
        const auto [day, month] = *dayMonth;
        Event event;
        event.uid = verjaardagenIds.at(i).uid;
        event.summary = QStringLiteral("Verjaardag ") + name;
        Rule rule;
        rule.frequency = Rule::Yearly;
        QDate start;
        if (day == 29 && month == 2) {
            start = QDate(lastLeapYear(today.year()), 2, 29);
            rule.byMonth = {2};
            rule.byMonthDay = {-1};
        } else {
            start = QDate(today.year(), month, day);
        }
        event.start = Moment::day(start);
        event.end = Moment::day(start.addDays(1));
        event.rules = {rule};
        event.transparent = true;
        calendar.events.append(event);
        ++result.written.verjaardagen;
    }

    calendar.timeZones = {zoneDefinition(zone, firstYear, today.year(), lastYear)};
    result.data = write(calendar, ProductId, now);
    return result;
}

QString exportMessage(const ExportResult &result, const QString &path)
{
    QString message = QStringLiteral("Geëxporteerd naar '%1': %2.")
                          .arg(QDir::toNativeSeparators(path), countText(result.written));
    if (result.unreadable.total() > 0) {
        message += QStringLiteral("\nNiet geëxporteerd omdat een datum, tijd of soort niet "
                                  "klopt: %1.")
                       .arg(countText(result.unreadable));
    }
    if (result.occurrences > 0) {
        message += QStringLiteral("\nNiet geëxporteerd: %1 die een keer zijn van een herhaalde "
                                  "afspraak uit een andere agenda; die agenda heeft de herhaling "
                                  "zelf.")
                       .arg(countText({result.occurrences, 0, 0}));
    }
    return message;
}

} // namespace Core::Ical
