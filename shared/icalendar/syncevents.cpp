// The calendar sync's view of one calendar object on the server: the records it gives here, by
// the import's rules, and a record's changes written back onto it, by the export's, touching
// nothing else it holds.
#include "syncevents.h"

#include "datetimeline.h"
#include "icalexport.h"
#include "icalimport.h"
#include "recordfields.h"
#include "records.h"
#include "textforms.h"
#include "zonedefinition.h"

namespace Core::Ical {

namespace {

const QString VerjaardagPrefix = QStringLiteral("Verjaardag ");

// Puts a text through the same cutting and replacing as one from a calendar, so that a long or
// unusual text and its stored form compare as equal.
QString normalText(const QString &text)
{
    return fileText(text).text;
}

// A line feed can separate the fields because normalText has turned any inside a description or
// name into a blank.
QString joined(const QStringList &parts)
{
    return parts.join(u'\n');
}

// simplified() folds line breaks and runs of blanks, so the name stays on one line. A summary over
// 60 characters keeps 59 and an ellipsis. The date is left out when there is no start or momentIn
// cannot place it.
QString objectName(const Event &event, const QTimeZone &zone)
{
    QString summary = event.summary.simplified();
    if (summary.isEmpty())
        summary = QStringLiteral("(zonder beschrijving)");
    else if (summary.size() > 60)
        summary = summary.left(59) + u'…';
    if (!event.start)
        return summary;
    const auto start = momentIn(*event.start, zone);
    return start ? datumText(start->date()) + u' ' + summary : summary;
}

// mapObject and patchObject put this behind "onleesbaar: " and ask for it only after an error;
// None gives an empty text.
QString unreadableReason(const ReadResult &read)
{
    switch (read.error) {
    case ReadResult::None:
        break;
    case ReadResult::Empty:
        return QStringLiteral("leeg");
    case ReadResult::NotCalendar:
        return QStringLiteral("geen iCalendar");
    case ReadResult::Truncated:
        return QStringLiteral("onvolledig iCalendar");
    case ReadResult::BadLine:
        return QStringLiteral("een regel die geen iCalendar is");
    case ReadResult::InvalidValue:
        return QStringLiteral("een ongeldige datum, tijd of herhaling (%1)").arg(read.property);
    case ReadResult::MissingStart:
        return QStringLiteral("een afspraak zonder begintijd");
    case ReadResult::TooLarge:
        return QStringLiteral("groter dan %1 MB").arg(MaxFileSize / (1024 * 1024));
    case ReadResult::TooDeep:
        return QStringLiteral("te diep geneste onderdelen");
    }
    return {};
}

// ---- writing back ----

// A moment here, written in the form the object uses for it: a day, the wall clock, UTC, or
// the zone it names when that zone is known; else in the desktop's own zone, whose definition
// then goes into the object.
Moment inForm(const QDateTime &local, const Moment &form, const QTimeZone &zone, bool &ownZone)
{
    // `local` must already be in the desktop's zone: the day and floating forms take its date and
    // clock time as they stand, and only the UTC and known-zone forms convert.
    switch (form.kind) {
    case Moment::Date:
        return Moment::day(local.date());
    case Moment::Floating:
        return {Moment::Floating, local.date(), local.time(), {}, {}};
    case Moment::Utc: {
        const QDateTime utc = local.toUTC();
        return {Moment::Utc, utc.date(), utc.time(), {}, {}};
    }
    case Moment::Zoned:
        break;
    }
    const QTimeZone theirs = knownZone(form.tzid);
    // The clock time is converted while the TZID stays as the object spells it: 09:30 in Amsterdam
    // is written as 08:30 in an object that uses Europe/London.
    if (theirs.isValid()) {
        const QDateTime there = local.toTimeZone(theirs);
        return Moment::zoned(there.date(), there.time(), form.tzid);
    }
    // Set here and never cleared, so one such moment among many edits is enough for patchObject to
    // add the zone's definition.
    ownZone = true;
    return Moment::zoned(local.date(), local.time(), zoneId(zone));
}

// A date or time that cannot be read gives nothing: patchObject makes that an error, mapObject an
// alarm that does not count as passed.
std::optional<QDateTime> localAt(const QString &datum, const QString &tijd, const QTimeZone &zone)
{
    const auto date = DateLine(datum).date();
    const auto time = TimeLine(tijd).time();
    if (!date || !time)
        return std::nullopt;
    return zonedTime(*date, *time, zone);
}

// The occurrence a RECURRENCE-ID text names, as the object writes it.
std::optional<Moment> occurrenceMoment(const ReadResult &read, int series, const QString &rid,
                                       const QTimeZone &zone)
{
    // The text gives the day; the occurrence lies within a day of it in any zone.
    const QDate day = QDate::fromString(rid.left(8), QStringLiteral("yyyyMMdd"));
    if (day.isValid()) {
        // Two days on either side cover the shift between zones and still keep the expansion to a
        // few candidates instead of the whole series.
        ExpansionWindow window;
        window.from = QDateTime(day.addDays(-2), QTime(0, 0), zone);
        window.until = QDateTime(day.addDays(2), QTime(23, 59, 59), zone);
        window.zone = zone;
        qint64 steps = 100000;
        const Expansion expansion = expand(read, series, window, steps);
        for (const Occurrence &o : expansion.occurrences) {
            // Both sides are compared as recurrenceIdText writes them, so the zone form does not
            // matter; what is returned is the occurrence's own moment, not one rebuilt from the
            // text.
            if (recurrenceIdText(o.recurrenceId, zone) == rid)
                return o.recurrenceId;
        }
    }
    // Not among the rule's occurrences (any more): the moment as the text gives it.
    Moment m;
    // The shape of the text tells its form: "20250106" is a day, "20250106T083000Z" is UTC and
    // "20250106T093000" is a floating time.
    if (rid.size() == 8) {
        m = Moment::day(day);
    } else if (rid.endsWith(u'Z')) {
        const QDateTime utc = QDateTime::fromString(rid, QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
        m = {Moment::Utc, utc.date(), utc.time(), {}, {}};
    } else {
        const QDateTime wall = QDateTime::fromString(rid, QStringLiteral("yyyyMMdd'T'HHmmss"));
        m = {Moment::Floating, wall.date(), wall.time(), {}, {}};
    }
    if (!m.date.isValid())
        return std::nullopt;
    return m;
}

// `from` itself counts when it fits. From Wednesday 01-01-2025 with only Monday wanted, five steps
// lead to 06-01-2025. The limit of seven steps ends the loop even for a list without weekdays.
QDate firstDayOfKind(QDate from, const QList<int> &weekdays)
{
    QDate day = from;
    for (int i = 0; i < 7 && !weekdays.contains(day.dayOfWeek()); ++i)
        day = day.addDays(1);
    return day;
}

// A record too short to hold a flag line counts as not given; any value other than NotYetGemeld
// counts as given.
bool flagGiven(const QStringList &record)
{
    return record.value(AfspraakRecord::Vlag, NotYetGemeld) != NotYetGemeld;
}

} // namespace

// Reads the object for its UID and name, then lets importCalendar make the records. There are
// three outcomes: records, a series with nothing in the window (`series` set, no records), or
// `leftAlone` with the reason.
MappedObject mapObject(const QByteArray &bytes, const QDateTime &now, const QTimeZone &zone)
{
    MappedObject object;
    const ReadResult read = Ical::read(bytes);
    if (read.error != ReadResult::None) {
        object.leftAlone = QStringLiteral("onleesbaar: %1").arg(unreadableReason(read));
        return object;
    }
    int master = -1;
    // The first event that is not a changed occurrence names the object. When it holds only
    // changed occurrences, `master` stays -1 and the first event is used instead.
    for (int i = 0; i < read.calendar.events.size(); ++i) {
        if (!read.calendar.events.at(i).replacesOccurrence) {
            master = i;
            break;
        }
    }
    if (!read.calendar.events.isEmpty()) {
        const Event &event = read.calendar.events.at(std::max(master, 0));
        object.uid = event.uid;
        object.name = objectName(event, zone);
    }
    if (read.calendar.events.isEmpty()) {
        object.leftAlone = read.calendar.otherEntries > 0
                               ? skipReasonText(SkipReason::NotAnEvent)
                               : QStringLiteral("geen afspraak");
        return object;
    }
    // patchObject finds its event by UID, so records from an event without one could not be
    // written back.
    if (object.uid.isEmpty()) {
        object.leftAlone = QStringLiteral("afspraak zonder UID");
        return object;
    }

    // The sync's own settings: birthdays are taken, the window counts in days (which overrides the
    // default of twelve months), and a merely past alarm does not set the flag; that is kept apart
    // in `passed` below.
    ImportOptions options;
    options.verjaardagen = true;
    options.now = now;
    options.zone = zone;
    options.horizonDays = SyncWindowDays;
    options.passedAlarmsGiven = false;
    // The lists and known keys are left empty on purpose: with them, events taken in earlier would
    // be skipped as already present, and the object would seem to hold nothing.
    const ImportResult result = importCalendar(bytes, {}, {}, {}, options);
    // The start of the current minute in `zone`. At 09:30:45 an alarm of 09:30 has not passed yet;
    // from 09:31:00 it has.
    const QDateTime minute = QDateTime(now.toTimeZone(zone).date(),
                                       QTime(now.toTimeZone(zone).time().hour(),
                                             now.toTimeZone(zone).time().minute()),
                                       zone);
    for (qsizetype i = 0; i < result.afspraken.size(); ++i) {
        const QStringList &lines = result.afspraken.at(i);
        const CalendarIdentity &identity = result.afsprakenIds.at(i);
        if (identity.isEmpty())
            continue; // a second event under one UID: nothing here could name it
        MappedRecord record{UidList::Afspraken, lines, identity, false};
        const auto alarm =
            localAt(lines.at(AfspraakRecord::Datum), lines.at(AfspraakRecord::AlarmTijd), zone);
        record.passed = alarm && *alarm < minute;
        // One record with a RECURRENCE-ID marks the whole object as a series, and later records do
        // not undo it.
        object.series = object.series || !identity.recurrenceId.isEmpty();
        object.records.append(record);
    }
    for (qsizetype i = 0; i < result.herhaald.size(); ++i) {
        if (!result.herhaaldIds.at(i).isEmpty())
            object.records.append(
                {UidList::Herhaald, result.herhaald.at(i), result.herhaaldIds.at(i), false});
    }
    for (qsizetype i = 0; i < result.verjaardagen.size(); ++i) {
        if (!result.verjaardagenIds.at(i).isEmpty())
            object.records.append({UidList::Verjaardagen, result.verjaardagen.at(i),
                                   result.verjaardagenIds.at(i), false});
    }
    // Once anything was mapped, events skipped beside it are not reported: `leftAlone` stays
    // empty.
    if (!object.records.isEmpty())
        return object;
    // Having no occurrence in the window is not a reason to leave the object alone: it is still a
    // series, and the moving window may reach an occurrence later.
    if (result.skipped.count(SkipReason::NoOccurrence) > 0) {
        object.series = true;
        return object;
    }
    // The map is ordered as SkipReason declares its values, so of several reasons the one declared
    // first is told: Cancelled goes before AllDay.
    if (!result.skipped.empty())
        object.leftAlone = skipReasonText(result.skipped.begin()->first, result.horizon);
    else
        object.leftAlone = QStringLiteral("afspraak zonder UID");
    return object;
}

// The fields whose change counts, by value: " 9:30" and "09:30" give the same key. The alarm time
// is in it, the given flag is not. No list is named in the key, so compare keys only within one
// list.
QString fieldsKey(UidList list, const QStringList &r)
{
    switch (list) {
    case UidList::Afspraken:
        return joined({normalDate(r.value(AfspraakRecord::Datum)),
                       normalTime(r.value(AfspraakRecord::AlarmTijd)),
                       normalTime(r.value(AfspraakRecord::Tijd)),
                       normalText(r.value(AfspraakRecord::Beschrijving))});
    case UidList::Herhaald:
        return joined({normalTime(r.value(HerhRecord::Tijd)),
                       normalTime(r.value(HerhRecord::AlarmTijd)), r.value(HerhRecord::Soort),
                       normalText(r.value(HerhRecord::Beschrijving))});
    case UidList::Verjaardagen:
        break;
    }
    return joined({normalDayMonth(r.value(VerjaardagRecord::DagMaand)),
                   normalText(r.value(VerjaardagRecord::Naam))});
}

// Looser than fieldsKey: the alarm time is left out, so two records that differ only in their
// alarm still match. The leading letter keeps keys of different lists apart.
QString matchKey(UidList list, const QStringList &r)
{
    switch (list) {
    case UidList::Afspraken:
        return joined({QStringLiteral("a"), normalDate(r.value(AfspraakRecord::Datum)),
                       normalTime(r.value(AfspraakRecord::Tijd)),
                       normalText(r.value(AfspraakRecord::Beschrijving))});
    case UidList::Herhaald:
        return joined({QStringLiteral("h"), normalTime(r.value(HerhRecord::Tijd)),
                       r.value(HerhRecord::Soort), normalText(r.value(HerhRecord::Beschrijving))});
    case UidList::Verjaardagen:
        break;
    }
    return joined({QStringLiteral("v"), normalDayMonth(r.value(VerjaardagRecord::DagMaand)),
                   normalText(r.value(VerjaardagRecord::Naam))});
}

// Compares each edit's record with its base, collects only the differences as EventEdits, and
// hands them to edit() in one go. One edit that cannot be read ends the call with a reason and no
// bytes, so an object is never half changed.
EditResult patchObject(const QByteArray &original, const QString &uid,
                       const QList<RecordEdit> &edits, const QDateTime &now,
                       const QTimeZone &zone)
{
    const ReadResult read = Ical::read(original);
    if (read.error != ReadResult::None)
        return {{}, QStringLiteral("onleesbaar: %1").arg(unreadableReason(read))};
    int series = -1;
    for (int i = 0; i < read.calendar.events.size(); ++i) {
        const Event &event = read.calendar.events.at(i);
        if (event.uid == uid && !event.replacesOccurrence) {
            series = i;
            break;
        }
    }
    if (series < 0)
        return {{}, QStringLiteral("de afspraak '%1' staat er niet in").arg(uid)};
    const Event &master = read.calendar.events.at(series);

    bool ownZone = false;
    QList<EventEdit> changes;
    for (const RecordEdit &edit : edits) {
        EventEdit e;
        e.uid = uid;
        const Event *target = &master;
        if (!edit.recurrenceId.isEmpty()) {
            e.recurrenceId = occurrenceMoment(read, series, edit.recurrenceId, zone);
            if (!e.recurrenceId)
                return {{}, QStringLiteral("de keer '%1' van '%2' is onleesbaar")
                                .arg(edit.recurrenceId, uid)};
            // When the occurrence already has its own component, the edit is measured against that
            // one. Otherwise `target` stays on the master, which below means that a component is
            // still to be made.
            for (const Event &event : read.calendar.events) {
                if (event.uid == uid && event.replacesOccurrence && event.recurrenceId &&
                    recurrenceIdText(*event.recurrenceId, zone) == edit.recurrenceId)
                    target = &event;
            }
            // An empty record for a named occurrence means that it was deleted here: it is
            // excluded from the series and the rest of the series stays.
            if (edit.record.isEmpty()) {
                e.exclude = true;
                changes.append(e);
                continue;
            }
        }
        // The form new times are written in: the component's own start, or for an occurrence
        // that gets its component now, the moment it replaces.
        const Moment form = target == &master && e.recurrenceId ? *e.recurrenceId : *target->start;
        // `was` is read with value(), so fields missing from a short or empty base count as empty
        // and therefore as changed; `now_` is read with at() and must be a whole record.
        const QStringList &was = edit.base;
        const QStringList &now_ = edit.record;
        switch (edit.list) {
        case UidList::Afspraken: {
            using namespace AfspraakRecord;
            const auto start = localAt(now_.at(Datum), now_.at(Tijd), zone);
            const auto alarm = localAt(now_.at(Datum), now_.at(AlarmTijd), zone);
            if (!start || !alarm)
                return {{}, QStringLiteral("de datum of tijd van '%1' klopt niet")
                                .arg(now_.at(Beschrijving))};
            // Compared by value, so a time that was only typed differently does not rewrite the
            // start.
            const bool moved = normalDate(was.value(Datum)) != normalDate(now_.at(Datum)) ||
                               normalTime(was.value(Tijd)) != normalTime(now_.at(Tijd));
            // A component that is made now needs a start even when only its text or alarm changed.
            if (moved || (e.recurrenceId && target == &master))
                e.start = inForm(*start, form, zone, ownZone);
            // The offset counts from the start, so a moved start needs a new one even when the
            // alarm time stays. An alarm at 09:15 is -900 seconds for a start at 09:30, and -2700
            // once the start is 10:00.
            if (moved || normalTime(was.value(AlarmTijd)) != normalTime(now_.at(AlarmTijd)))
                e.alarmOffset = start->secsTo(*alarm);
            // An unchanged description leaves the summary alone, so a text that was cut or had
            // characters replaced on its way here does not overwrite the full one.
            if (was.value(Beschrijving) != now_.at(Beschrijving))
                e.summary = now_.at(Beschrijving);
            e.alarmDescription = now_.at(Beschrijving);
            e.newAlarmOffset = start->secsTo(*alarm);
            // Written when the flag is newly set, or when the appointment moved and the old
            // acknowledgement belongs to another moment. The alarm's own moment is enough, since
            // the import accepts an acknowledgement at or after it.
            if (flagGiven(now_) && (!flagGiven(was) || moved)) {
                const QDateTime given = alarm->toUTC();
                e.acknowledged = Moment{Moment::Utc, given.date(), given.time(), {}, {}};
            }
            break;
        }
        case UidList::Herhaald: {
            using namespace HerhRecord;
            const auto tijd = TimeLine(now_.at(Tijd)).time();
            const auto alarmTijd = TimeLine(now_.at(AlarmTijd)).time();
            const QList<int> days = kindWeekdays(now_.at(Soort));
            if (!tijd || !alarmTijd || days.isEmpty())
                return {{}, QStringLiteral("de tijd of soort van '%1' klopt niet")
                                .arg(now_.at(Beschrijving))};
            const bool kind = was.value(Soort) != now_.at(Soort);
            const bool retimed = normalTime(was.value(Tijd)) != normalTime(now_.at(Tijd));
            // A new time alone keeps the series' first day. A new kind moves that day forward to
            // the first weekday the kind has, so that the start agrees with the new rule. Today
            // stands in when the start's zone is not known.
            if (kind || retimed) {
                const auto first = momentIn(*master.start, zone);
                QDate day = first ? first->date() : now.toTimeZone(zone).date();
                if (kind)
                    day = firstDayOfKind(day, days);
                e.start = inForm(QDateTime(day, *tijd, zone), *master.start, zone, ownZone);
            }
            if (kind)
                e.rule = kindRule(days);
            // A change of kind alone does not touch the alarm, because its distance to the start
            // stays the same.
            if (retimed || normalTime(was.value(AlarmTijd)) != normalTime(now_.at(AlarmTijd)))
                e.alarmOffset = tijd->secsTo(*alarmTijd);
            if (was.value(Beschrijving) != now_.at(Beschrijving))
                e.summary = now_.at(Beschrijving);
            e.alarmDescription = now_.at(Beschrijving);
            e.newAlarmOffset = tijd->secsTo(*alarmTijd);
            break;
        }
        case UidList::Verjaardagen: {
            using namespace VerjaardagRecord;
            const auto dayMonth = readDayMonth(now_.at(DagMaand));
            if (!dayMonth)
                return {{}, QStringLiteral("de dag van '%1' klopt niet").arg(now_.at(Naam))};
            // Start, end and rule are replaced together, since all three follow from the day; the
            // year of the existing start is kept.
            if (normalDayMonth(was.value(DagMaand)) != normalDayMonth(now_.at(DagMaand))) {
                const int year = master.start ? master.start->date.year()
                                              : now.toTimeZone(zone).date().year();
                const BirthdayDays days = birthdayDays(dayMonth->first, dayMonth->second, year);
                e.start = Moment::day(days.start);
                // The end of an all-day event is exclusive in iCalendar, so one day ends on the
                // next date.
                e.end = Moment::day(days.start.addDays(1));
                e.rule = days.rule;
            }
            if (was.value(Naam) != now_.at(Naam)) {
                // The import drops this prefix from the name, so it is put back where the object
                // had it: "Verjaardag Jan" renamed to Piet becomes "Verjaardag Piet", while a
                // plain "Jan" becomes "Piet".
                const bool prefixed = master.summary.startsWith(VerjaardagPrefix);
                e.summary = (prefixed ? VerjaardagPrefix : QString()) + now_.at(Naam);
            }
            break;
        }
        }
        changes.append(e);
    }
    QList<TimeZoneDefinition> zones;
    // Needed only when inForm fell back on the desktop's zone; otherwise the object gets no extra
    // definition.
    if (ownZone) {
        const int year = now.toTimeZone(zone).date().year();
        zones.append(zoneDefinition(zone, year - 1, year, year + 1));
    }
    return edit(original, changes, zones, now);
}

} // namespace Core::Ical
