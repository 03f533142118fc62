// The one door to the iCalendar library: a calendar file read into plain values, and plain
// values written as a calendar file. No other file includes the library.
#include "calendarfile.h"

#include <libical/ical.h>

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

namespace Core::Ical {

namespace {

// Turns calendar files into plain values and back through libical. read() checks the bytes, parses
// them and converts each VEVENT, and keeps the parsed tree with its result; expand() goes back to
// that tree to list the occurrences of a series. write() builds a new tree from plain values,
// while edit() parses the original bytes again and changes that tree in place. Event indexes tie
// the plain values to their components, so both sides must grow in step. Freeing a root component
// frees all that lies below it.
struct ComponentDeleter
{
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentDeleter>;

} // namespace

// Keeps the parsed tree alive beside the plain values. The raw pointers in the lists belong to
// root and die with it, so none may be freed on its own. The indexes agree: events.at(3) is the
// component behind Calendar::events.at(3) and lies in calendars.at(3).
struct LibraryCalendar
{
    ComponentPtr root;
    QList<icalcomponent *> events;      // as Calendar::events
    QList<icalcomponent *> calendars;   // the VCALENDAR each event lies in
    QHash<QString, QList<int>> changes; // events with a RECURRENCE-ID, by UID
};

namespace {

// The library reports some errors by aborting unless told otherwise; every call starts here.
void prepareLibrary()
{
    icalerror_set_errors_are_fatal(0);
}

QString text(const char *utf8)
{
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

// The library counts weekdays from Sunday = 1; Qt and our rules from Monday = 1.
int qtWeekday(int libraryWeekday)
{
    // Sunday 1 gives 6 % 7 + 1 = 7, and Monday 2 gives 7 % 7 + 1 = 1.
    return (libraryWeekday + 5) % 7 + 1;
}
int libraryWeekday(int qtWeekday)
{
    return qtWeekday % 7 + 1;
}

// ---- reading ----

// The properties whose values the conversion uses: a value of these that the library could not
// read makes the file unusable, while a damaged value of any other property is left aside.
bool isUsedProperty(const QString &name)
{
    static const QStringList used = {
        QStringLiteral("DTSTART"), QStringLiteral("DTEND"),   QStringLiteral("DURATION"),
        QStringLiteral("RRULE"),   QStringLiteral("TRIGGER"), QStringLiteral("RECURRENCE-ID"),
    };
    return used.contains(name);
}

// The first thing found that makes the file unusable; an optional holding one means that reading
// stops. For a bad line, property is empty and where holds text from the library's message; for a
// bad value, where holds what names the event.
struct ErrorFound
{
    ReadResult::Error error;
    QString property;
    QString where;
};

// The parser keeps what it could not read as X-LIC-ERROR properties of the component where it
// met it.
std::optional<ErrorFound> parseError(icalcomponent *component, const QString &summary)
{
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY)) {
        icalparameter *type = icalproperty_get_first_parameter(p, ICAL_XLICERRORTYPE_PARAMETER);
        const QString message = text(icalproperty_get_xlicerror(p));
        const auto kind = type ? icalparameter_get_xlicerrortype(type) : ICAL_XLICERRORTYPE_NONE;
        if (kind == ICAL_XLICERRORTYPE_COMPONENTPARSEERROR) {
            // Only what follows the first ": " is kept. Without one, indexOf gives -1 and the
            // whole message is shown.
            const qsizetype colon = message.indexOf(QStringLiteral(": "));
            return ErrorFound{ReadResult::BadLine, {}, message.mid(colon < 0 ? 0 : colon + 2)};
        }
        if (kind == ICAL_XLICERRORTYPE_VALUEPARSEERROR) {
            // "Can't parse as DATE-TIME value in DTSTART property. Removing entire property: x"
            const qsizetype in = message.indexOf(QStringLiteral(" in "));
            const qsizetype end = message.indexOf(QStringLiteral(" property"), in);
            // In the message above, the name starts four characters after the place of " in " and
            // ends before " property", which gives DTSTART. A message of another shape gives an
            // empty name, which is no used property, so it is passed over.
            const QString name = in < 0 || end < 0 ? QString() : message.mid(in + 4, end - in - 4);
            if (isUsedProperty(name))
                return ErrorFound{ReadResult::InvalidValue, name, summary};
        }
    }
    return std::nullopt;
}

bool validTime(const icaltimetype &t)
{
    return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
           t.second <= 60;
}

// A date or date-time value; nothing when the library gave none or it is no real date.
std::optional<Moment> toMoment(icaltimetype t, const char *tzid)
{
    if (icaltime_is_null_time(t))
        return std::nullopt;
    Moment m;
    m.date = QDate(t.year, t.month, t.day);
    if (!m.date.isValid())
        return std::nullopt;
    if (t.is_date) {
        m.kind = Moment::Date;
        return m;
    }
    if (!validTime(t))
        return std::nullopt;
    m.time = QTime(t.hour, t.minute, std::min(t.second, 59)); // a leap second counts as :59
    // UTC is tested before the TZID, so a value written in UTC stays UTC even when the property
    // names a zone.
    if (icaltime_is_utc(t)) {
        m.kind = Moment::Utc;
        m.utc = icaltime_as_timet_with_zone(t, icaltimezone_get_utc_timezone());
    } else if (tzid) {
        m.kind = Moment::Zoned;
        m.tzid = text(tzid);
        // A zone that could not be found leaves utc unset but keeps its name, so the caller can
        // still convert by that name.
        if (t.zone)
            m.utc = icaltime_as_timet_with_zone(t, const_cast<icaltimezone *>(t.zone));
    }
    return m;
}

const char *tzidOf(icalproperty *p)
{
    icalparameter *param = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
    return param ? icalparameter_get_tzid(param) : nullptr;
}

// The value of a date or date-time property, its zone taken from the calendar's VTIMEZONEs or
// else the library's own zone database. `valid` turns false for a value that is no real date.
std::optional<Moment> propertyMoment(icalproperty *p, icalcomponent *calendar, bool &valid)
{
    // A property that is not there gives nothing and leaves `valid` alone: a missing DTEND is no
    // error, a damaged one is.
    if (!p)
        return std::nullopt;
    const icaltimetype t = icalproperty_get_datetime_with_component(p, calendar);
    auto m = toMoment(t, tzidOf(p));
    if (!m)
        valid = false;
    return m;
}

// Copies the library's rule into plain fields. Parts that have no field only set otherParts, which
// tells the caller that the fields do not say everything; text holds the rule as the library
// writes it. `valid` is turned false but never back to true, so one flag can serve several calls.
Rule toRule(icalrecurrencetype r, bool &valid)
{
    Rule rule;
    switch (r.freq) {
    case ICAL_SECONDLY_RECURRENCE:
        rule.frequency = Rule::Secondly;
        break;
    case ICAL_MINUTELY_RECURRENCE:
        rule.frequency = Rule::Minutely;
        break;
    case ICAL_HOURLY_RECURRENCE:
        rule.frequency = Rule::Hourly;
        break;
    case ICAL_DAILY_RECURRENCE:
        rule.frequency = Rule::Daily;
        break;
    case ICAL_WEEKLY_RECURRENCE:
        rule.frequency = Rule::Weekly;
        break;
    case ICAL_MONTHLY_RECURRENCE:
        rule.frequency = Rule::Monthly;
        break;
    case ICAL_YEARLY_RECURRENCE:
        rule.frequency = Rule::Yearly;
        break;
    case ICAL_NO_RECURRENCE:
        rule.otherParts = true;
        break;
    }
    rule.interval = r.interval;
    rule.count = r.count;
    if (!icaltime_is_null_time(r.until)) {
        // UNTIL has no TZID parameter, hence the null. A value that is there but is no real date
        // makes the rule invalid instead of endless.
        rule.until = toMoment(r.until, nullptr);
        valid = valid && rule.until.has_value();
    }
    // A list ends at ICAL_RECURRENCE_ARRAY_MAX, and the size test keeps the loop inside the array.
    // Each entry holds a weekday and a place in one number: "2WE" gives weekday 3 and position 2.
    for (int i = 0; i < ICAL_BY_DAY_SIZE && r.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        rule.byDay.append({qtWeekday(icalrecurrencetype_day_day_of_week(r.by_day[i])),
                           icalrecurrencetype_day_position(r.by_day[i])});
    }
    for (int i = 0; i < ICAL_BY_MONTH_SIZE && r.by_month[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        if (icalrecurrencetype_month_is_leap(r.by_month[i]))
            rule.otherParts = true;
        rule.byMonth.append(icalrecurrencetype_month_month(r.by_month[i]));
    }
    for (int i = 0; i < ICAL_BY_MONTHDAY_SIZE && r.by_month_day[i] != ICAL_RECURRENCE_ARRAY_MAX;
         ++i)
        rule.byMonthDay.append(r.by_month_day[i]);
    // A filled first place is enough to know that the rule uses one of these parts; their values
    // are not kept, except in the text below.
    if (r.by_second[0] != ICAL_RECURRENCE_ARRAY_MAX ||
        r.by_minute[0] != ICAL_RECURRENCE_ARRAY_MAX || r.by_hour[0] != ICAL_RECURRENCE_ARRAY_MAX ||
        r.by_year_day[0] != ICAL_RECURRENCE_ARRAY_MAX ||
        r.by_week_no[0] != ICAL_RECURRENCE_ARRAY_MAX ||
        r.by_set_pos[0] != ICAL_RECURRENCE_ARRAY_MAX || (r.rscale && *r.rscale))
        rule.otherParts = true;
    if (char *written = icalrecurrencetype_as_string_r(&r)) {
        rule.text = text(written);
        icalmemory_free_buffer(written);
    }
    return rule;
}

// Reads one VALARM. A trigger at a fixed time fills `at`, a relative one fills offset, so at most
// one of them is set here. A fixed time that is no real date turns `valid` false, and readEvent()
// then reports the TRIGGER.
Alarm toAlarm(icalcomponent *valarm, icalcomponent *calendar, bool &valid)
{
    Alarm alarm;
    if (icalproperty *p = icalcomponent_get_first_property(valarm, ICAL_ACTION_PROPERTY))
        alarm.action = text(icalproperty_get_value_as_string(p)).toUpper();
    else
        alarm.action.clear();
    if (icalproperty *p = icalcomponent_get_first_property(valarm, ICAL_DESCRIPTION_PROPERTY))
        alarm.description = text(icalproperty_get_description(p));
    if (icalproperty *p = icalcomponent_get_first_property(valarm, ICAL_TRIGGER_PROPERTY)) {
        const icaltriggertype trigger = icalproperty_get_trigger(p);
        if (!icaltime_is_null_time(trigger.time)) {
            alarm.at = toMoment(trigger.time, tzidOf(p));
            valid = valid && alarm.at.has_value();
        } else {
            // In seconds, negative for an alarm ahead of time: "-PT15M" gives -900. They count
            // from the event's start unless RELATED=END is given.
            alarm.offset = icaldurationtype_as_int(trigger.duration);
            icalparameter *related = icalproperty_get_first_parameter(p, ICAL_RELATED_PARAMETER);
            alarm.relativeToEnd = related && icalparameter_get_related(related) == ICAL_RELATED_END;
        }
    }
    if (icalproperty *p = icalcomponent_get_first_property(valarm, ICAL_ACKNOWLEDGED_PROPERTY)) {
        // A damaged ACKNOWLEDGED leaves the field empty and does not fail the file, so the outcome
        // goes into a flag that is not looked at.
        bool ignored = true;
        alarm.acknowledged = propertyMoment(p, calendar, ignored);
    }
    return alarm;
}

// Fills `event` from one VEVENT and returns the first error met. UID and summary are read first
// because the errors after them name the event that way. `valid` is tested after each step that
// may turn it false, so that the error names the property at fault.
std::optional<ErrorFound> readEvent(icalcomponent *vevent, icalcomponent *calendar, Event &event)
{
    if (icalproperty *p = icalcomponent_get_first_property(vevent, ICAL_UID_PROPERTY))
        event.uid = text(icalproperty_get_uid(p));
    if (icalproperty *p = icalcomponent_get_first_property(vevent, ICAL_SUMMARY_PROPERTY))
        event.summary = text(icalproperty_get_summary(p));
    const QString named = event.summary.isEmpty() ? event.uid : event.summary;
    if (auto error = parseError(vevent, named))
        return error;

    icalproperty *start = icalcomponent_get_first_property(vevent, ICAL_DTSTART_PROPERTY);
    if (!start)
        return ErrorFound{ReadResult::MissingStart, QStringLiteral("DTSTART"), named};
    bool valid = true;
    event.start = propertyMoment(start, calendar, valid);
    // Past this test event.start holds a value, which expand() relies on when it takes the start
    // of a changed occurrence.
    if (!valid)
        return ErrorFound{ReadResult::InvalidValue, QStringLiteral("DTSTART"), named};
    event.end = propertyMoment(icalcomponent_get_first_property(vevent, ICAL_DTEND_PROPERTY),
                               calendar, valid);
    if (!valid)
        return ErrorFound{ReadResult::InvalidValue, QStringLiteral("DTEND"), named};
    if (icalproperty *p = icalcomponent_get_first_property(vevent, ICAL_DURATION_PROPERTY))
        event.duration = icaldurationtype_as_int(icalproperty_get_duration(p));

    for (icalproperty *p = icalcomponent_get_first_property(vevent, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(vevent, ICAL_RRULE_PROPERTY)) {
        event.rules.append(toRule(icalproperty_get_rrule(p), valid));
        if (!valid)
            return ErrorFound{ReadResult::InvalidValue, QStringLiteral("RRULE"), named};
    }
    event.hasRdates = icalcomponent_get_first_property(vevent, ICAL_RDATE_PROPERTY) != nullptr;
    event.hasExtraDates =
        event.hasRdates || icalcomponent_get_first_property(vevent, ICAL_EXDATE_PROPERTY);
    if (icalproperty *p = icalcomponent_get_first_property(vevent, ICAL_RECURRENCEID_PROPERTY)) {
        event.replacesOccurrence = true;
        event.recurrenceId = propertyMoment(p, calendar, valid);
        if (!valid)
            return ErrorFound{ReadResult::InvalidValue, QStringLiteral("RECURRENCE-ID"), named};
    }
    if (icalproperty *p = icalcomponent_get_first_property(vevent, ICAL_STATUS_PROPERTY))
        event.cancelled = icalproperty_get_status(p) == ICAL_STATUS_CANCELLED;
    if (icalproperty *p = icalcomponent_get_first_property(vevent, ICAL_TRANSP_PROPERTY))
        event.transparent = icalproperty_get_transp(p) == ICAL_TRANSP_TRANSPARENT;

    for (icalcomponent *a = icalcomponent_get_first_component(vevent, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(vevent, ICAL_VALARM_COMPONENT)) {
        if (auto error = parseError(a, named))
            return error;
        event.alarms.append(toAlarm(a, calendar, valid));
        if (!valid)
            return ErrorFound{ReadResult::InvalidValue, QStringLiteral("TRIGGER"), named};
    }
    return std::nullopt;
}

// The first and last lines that hold more than blanks.
QByteArray firstLine(const QByteArray &bytes)
{
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        if (end < 0)
            end = bytes.size();
        const QByteArray line = bytes.mid(from, end - from).trimmed();
        if (!line.isEmpty())
            return line;
        from = end + 1;
    }
    return {};
}

QByteArray lastLine(const QByteArray &bytes)
{
    qsizetype end = bytes.size();
    while (end > 0) {
        // When no newline is left, lastIndexOf gives -1 and start becomes 0, the first line. For
        // "A\n" the first pass sees the empty piece after the newline and the second sees "A".
        const qsizetype start = bytes.lastIndexOf('\n', end - 1) + 1;
        const QByteArray line = bytes.mid(start, end - start).trimmed();
        if (!line.isEmpty())
            return line;
        end = start - 1;
    }
    return {};
}

// How deep the file's components are nested: BEGIN and END at the start of a line, as unfolded.
int nesting(const QByteArray &bytes)
{
    int depth = 0;
    int deepest = 0;
    QByteArray start; // the first characters of the current line, unfolded
    // Judges the logical line gathered so far. It runs when a line that is no continuation begins,
    // and once at the end, because only then is the start complete: "BEG" followed by a folded
    // "IN:VEVENT" counts as one BEGIN.
    auto endLine = [&] {
        if (start.size() >= 6 && qstrnicmp(start.constData(), "BEGIN:", 6) == 0)
            deepest = std::max(deepest, ++depth);
        else if (start.size() >= 4 && qstrnicmp(start.constData(), "END:", 4) == 0)
            --depth;
        start.clear();
    };
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        if (end < 0)
            end = bytes.size();
        QByteArrayView line(bytes.constData() + from, end - from);
        if (line.endsWith('\r'))
            line.chop(1);
        const bool folded = !line.isEmpty() && (line.front() == ' ' || line.front() == '\t');
        if (folded)
            line = line.sliced(1);
        else
            endLine();
        // Six characters are enough to tell "BEGIN:" and "END:", so even a very long line is never
        // copied whole.
        if (start.size() < 6)
            start += line.first(std::min<qsizetype>(line.size(), 6 - start.size()));
        from = end + 1;
    }
    endLine();
    return deepest;
}

// The bytes with every line longer than a calendar writes it folded: the library reads a long
// line in time that grows with its square (a 6 MB line takes seconds), a folded one at once.
// Folding is what the format does to long lines itself; reading takes it out again.
QByteArray foldLongLines(const QByteArray &bytes)
{
    // Lines up to 4096 bytes pass as they are. A piece of 74 bytes with the blank before it makes
    // 75, the length the format advises for a line.
    constexpr qsizetype Longest = 4096;
    constexpr qsizetype Fold = 74;
    QByteArray folded;
    qsizetype copied = 0;
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        if (end < 0)
            end = bytes.size();
        if (end - from > Longest) {
            if (folded.isEmpty())
                folded.reserve(bytes.size() + bytes.size() / Fold * 3);
            folded.append(bytes.constData() + copied, from - copied);
            for (qsizetype at = from; at < end; at += Fold) {
                if (at > from)
                    folded.append("\r\n ");
                folded.append(bytes.constData() + at, std::min(Fold, end - at));
            }
            copied = end;
        }
        from = end + 1;
    }
    // Folding a line moves `copied` past 4096, so 0 means that no line was too long and the input
    // can be returned as it is.
    if (copied == 0)
        return bytes;
    folded.append(bytes.constData() + copied, bytes.size() - copied);
    return folded;
}

// ---- expanding ----

// The library keeps a time's fields as the wall clock shows them; as seconds (as if that clock
// ran on UTC) they order and compare the moments of one series.
qint64 wallKey(icaltimetype t)
{
    // Works on a copy, as it drops the zone and sets a date to midnight: 10:00 in any zone gets
    // the key of 10:00 UTC. Two keys can therefore be compared only when both times were first
    // brought to the same zone.
    t.zone = nullptr;
    if (t.is_date) {
        t.is_date = 0;
        t.hour = t.minute = t.second = 0;
    }
    return qint64(icaltime_as_timet(t));
}

qint64 dayKey(const icaltimetype &t)
{
    return QDate(t.year, t.month, t.day).toJulianDay();
}

// Whether a monthly or yearly rule can never give a day: its months (those a monthly interval
// reaches from the start) lack every day it names. The library would search on for centuries.
bool neverOccurs(const icalrecurrencetype &r, const icaltimetype &start)
{
    if (r.freq != ICAL_MONTHLY_RECURRENCE && r.freq != ICAL_YEARLY_RECURRENCE)
        return false;
    // February counts 29 days, so a rule for the 29th is kept for leap years, while one for 30
    // February finds no month long enough.
    static const int longest[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    QList<int> months;
    for (int i = 0; i < ICAL_BY_MONTH_SIZE && r.by_month[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        months.append(icalrecurrencetype_month_month(r.by_month[i]));
    if (months.isEmpty())
        months = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    if (r.freq == ICAL_MONTHLY_RECURRENCE) {
        QList<int> reached;
        const int interval = std::max<int>(r.interval, 1);
        // Twelve steps reach each month the interval can give, since the pattern repeats after
        // that: from January with interval 6 only months 1 and 7 are reached, so BYMONTH=2 leaves
        // nothing.
        for (int k = 0; k < 12; ++k)
            reached.append((start.month - 1 + k * interval) % 12 + 1);
        months.removeIf([&](int month) { return !reached.contains(month); });
    }
    if (months.isEmpty())
        return true;
    if (r.by_month_day[0] == ICAL_RECURRENCE_ARRAY_MAX)
        return false;
    for (int month : std::as_const(months)) {
        if (month < 1 || month > 12)
            continue;
        for (int i = 0; i < ICAL_BY_MONTHDAY_SIZE && r.by_month_day[i] != ICAL_RECURRENCE_ARRAY_MAX;
             ++i) {
            // One month that is long enough settles it. A negative day counts from the month's
            // end, so -31 needs as long a month as 31.
            if (std::abs(r.by_month_day[i]) <= longest[month - 1])
                return false;
        }
    }
    return true;
}

// A weekly rule with numbered weekdays ("2WE") is not one the library can start late on.
bool numberedWeekly(const icalrecurrencetype &r)
{
    if (r.freq != ICAL_WEEKLY_RECURRENCE)
        return false;
    for (int i = 0; i < ICAL_BY_DAY_SIZE && r.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        if (icalrecurrencetype_day_position(r.by_day[i]) != 0)
            return true;
    }
    return false;
}

icaltimezone *zoneNamed(const char *tzid, icalcomponent *calendar)
{
    if (!tzid)
        return nullptr;
    // The calendar's own VTIMEZONE goes before the library's zone of the same name, because the
    // file's times were written by it.
    if (icaltimezone *zone = icalcomponent_get_timezone(calendar, tzid))
        return zone;
    return icaltimezone_get_builtin_timezone(tzid);
}

// ---- writing ----

icaltimetype libraryTime(const Moment &m)
{
    // Only a UTC moment gets a zone here. A zoned one stays a bare wall clock, and withZone() or
    // setMoment() adds the zone's name as a parameter, so the digits are written as the caller
    // gave them.
    icaltimetype t = m.kind == Moment::Date ? icaltime_null_date() : icaltime_null_time();
    t.year = m.date.year();
    t.month = m.date.month();
    t.day = m.date.day();
    if (m.kind != Moment::Date) {
        t.hour = m.time.hour();
        t.minute = m.time.minute();
        t.second = m.time.second();
        if (m.kind == Moment::Utc)
            t.zone = icaltimezone_get_utc_timezone();
    }
    return t;
}

icaltimetype utcTime(const QDateTime &moment)
{
    return icaltime_from_timet_with_zone(moment.toSecsSinceEpoch(), 0,
                                         icaltimezone_get_utc_timezone());
}

// A date or date-time property, with its zone named where it has one.
icalproperty *withZone(icalproperty *p, const Moment &m)
{
    if (m.kind == Moment::Zoned)
        icalproperty_add_parameter(p, icalparameter_new_tzid(m.tzid.toUtf8().constData()));
    return p;
}

icalrecurrencetype libraryRule(const Rule &rule)
{
    icalrecurrencetype r;
    icalrecurrencetype_clear(&r);
    static const icalrecurrencetype_frequency frequencies[] = {
        ICAL_SECONDLY_RECURRENCE, ICAL_MINUTELY_RECURRENCE, ICAL_HOURLY_RECURRENCE,
        ICAL_DAILY_RECURRENCE,    ICAL_WEEKLY_RECURRENCE,   ICAL_MONTHLY_RECURRENCE,
        ICAL_YEARLY_RECURRENCE};
    r.freq = frequencies[rule.frequency];
    r.interval = short(rule.interval);
    r.count = rule.count;
    if (rule.until)
        r.until = libraryTime(*rule.until);
    // A day and its place are kept in one number: the place times 8 plus the day, signed.
    for (int i = 0; i < rule.byDay.size() && i < ICAL_BY_DAY_SIZE - 1; ++i) {
        const RuleDay &day = rule.byDay.at(i);
        // The last Sunday, position -1 and weekday 7, gives 1 * 8 + 1 = 9 and so -9; a Sunday
        // without a place is 1.
        const int encoded = std::abs(day.position) * 8 + libraryWeekday(day.weekday);
        r.by_day[i] = short(day.position < 0 ? -encoded : encoded);
        // The end mark is set after each entry, and the loop stops one short of the array's size
        // so that there is room for it.
        r.by_day[i + 1] = ICAL_RECURRENCE_ARRAY_MAX;
    }
    for (int i = 0; i < rule.byMonth.size() && i < ICAL_BY_MONTH_SIZE - 1; ++i) {
        r.by_month[i] = short(rule.byMonth.at(i));
        r.by_month[i + 1] = ICAL_RECURRENCE_ARRAY_MAX;
    }
    for (int i = 0; i < rule.byMonthDay.size() && i < ICAL_BY_MONTHDAY_SIZE - 1; ++i) {
        r.by_month_day[i] = short(rule.byMonthDay.at(i));
        r.by_month_day[i + 1] = ICAL_RECURRENCE_ARRAY_MAX;
    }
    return r;
}

icalcomponent *timeZoneComponent(const TimeZoneDefinition &zone)
{
    icalcomponent *vtimezone = icalcomponent_new_vtimezone();
    icalcomponent_add_property(vtimezone, icalproperty_new_tzid(zone.tzid.toUtf8().constData()));
    for (const Observance &o : zone.observances) {
        icalcomponent *part =
            o.daylight ? icalcomponent_new_xdaylight() : icalcomponent_new_xstandard();
        Moment onset{Moment::Floating, o.onsetDate, o.onsetTime, {}, {}};
        icalcomponent_add_property(part, icalproperty_new_dtstart(libraryTime(onset)));
        icalcomponent_add_property(part, icalproperty_new_tzoffsetfrom(o.offsetFrom));
        icalcomponent_add_property(part, icalproperty_new_tzoffsetto(o.offsetTo));
        if (!o.name.isEmpty())
            icalcomponent_add_property(part, icalproperty_new_tzname(o.name.toUtf8().constData()));
        if (o.rule)
            icalcomponent_add_property(part, icalproperty_new_rrule(libraryRule(*o.rule)));
        icalcomponent_add_component(vtimezone, part);
    }
    return vtimezone;
}

icalproperty_action libraryAction(const QString &action)
{
    if (action == QLatin1String("AUDIO"))
        return ICAL_ACTION_AUDIO;
    if (action == QLatin1String("EMAIL"))
        return ICAL_ACTION_EMAIL;
    return ICAL_ACTION_DISPLAY;
}

icalcomponent *alarmComponent(const Alarm &alarm)
{
    icalcomponent *valarm = icalcomponent_new_valarm();
    icalcomponent_add_property(valarm, icalproperty_new_action(libraryAction(alarm.action)));
    icalcomponent_add_property(
        valarm, icalproperty_new_description(alarm.description.toUtf8().constData()));
    // One half is filled and the other stays null; the null time is what makes the library write
    // the duration. An alarm with neither `at` nor offset gets duration 0 and goes off at the
    // event's own moment.
    icaltriggertype trigger{icaltime_null_time(), icaldurationtype_null_duration()};
    if (alarm.at)
        trigger.time = libraryTime(*alarm.at);
    else
        trigger.duration = icaldurationtype_from_int(int(alarm.offset.value_or(0)));
    icalproperty *p = icalproperty_new_trigger(trigger);
    if (alarm.relativeToEnd && !alarm.at)
        icalproperty_add_parameter(p, icalparameter_new_related(ICAL_RELATED_END));
    icalcomponent_add_property(valarm, p);
    if (alarm.acknowledged)
        icalcomponent_add_property(valarm,
                                   icalproperty_new_acknowledged(libraryTime(*alarm.acknowledged)));
    return valarm;
}

// Builds a VEVENT from nothing with just the parts named below; cancelled, recurrenceId and the
// flags for extra dates are not written. edit() changes the existing component instead, which
// keeps what an Event has no field for.
icalcomponent *eventComponent(const Event &event, const icaltimetype &stamp)
{
    icalcomponent *vevent = icalcomponent_new_vevent();
    icalcomponent_add_property(vevent, icalproperty_new_uid(event.uid.toUtf8().constData()));
    icalcomponent_add_property(vevent, icalproperty_new_dtstamp(stamp));
    if (event.start) {
        icalcomponent_add_property(
            vevent, withZone(icalproperty_new_dtstart(libraryTime(*event.start)), *event.start));
    }
    if (event.end) {
        icalcomponent_add_property(
            vevent, withZone(icalproperty_new_dtend(libraryTime(*event.end)), *event.end));
    }
    if (event.duration)
        icalcomponent_add_property(
            vevent, icalproperty_new_duration(icaldurationtype_from_int(int(*event.duration))));
    for (const Rule &rule : event.rules)
        icalcomponent_add_property(vevent, icalproperty_new_rrule(libraryRule(rule)));
    icalcomponent_add_property(vevent,
                               icalproperty_new_summary(event.summary.toUtf8().constData()));
    if (event.transparent)
        icalcomponent_add_property(vevent, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    for (const Alarm &alarm : event.alarms)
        icalcomponent_add_component(vevent, alarmComponent(alarm));
    return vevent;
}

} // namespace

namespace {

// The bytes as the library may read them, or why they cannot be a calendar.
ReadResult::Error readable(QByteArray &data)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.mid(3);
    // The order of the tests decides which error is reported: a huge file that does not begin as a
    // calendar is NotCalendar, not TooLarge.
    const QByteArray first = firstLine(data);
    if (first.isEmpty())
        return ReadResult::Empty;
    // A calendar is text: a NUL would end it early for the library, and tell us it is not one.
    if (data.contains('\0') || first.toUpper() != "BEGIN:VCALENDAR")
        return ReadResult::NotCalendar;
    if (data.size() > MaxFileSize)
        return ReadResult::TooLarge;
    if (lastLine(data).toUpper() != "END:VCALENDAR")
        return ReadResult::Truncated;
    // The library reads and frees nested components by recursion: deep enough, that overflows
    // the stack.
    if (nesting(data) > MaxNesting)
        return ReadResult::TooDeep;
    data = foldLongLines(data);
    return ReadResult::None;
}

} // namespace

// Works on a copy, as readable() takes off the byte order mark and folds long lines. The tree that
// expand() needs is attached to the result at the very end, so a result with an error has none.
ReadResult read(const QByteArray &bytes)
{
    prepareLibrary();
    ReadResult result;
    QByteArray data = bytes;
    result.error = readable(data);
    if (result.error != ReadResult::None)
        return result;
    auto library = std::make_shared<LibraryCalendar>();
    library->root.reset(icalparser_parse_string(data.constData()));
    icalcomponent *root = library->root.get();
    if (!root) {
        result.error = ReadResult::Truncated;
        return result;
    }

    QList<icalcomponent *> calendars;
    // A single VCALENDAR comes back as the root itself; several come back as children of a root
    // that wraps them.
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) {
        calendars.append(root);
    } else {
        for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT);
             c; c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT))
            calendars.append(c);
    }
    if (calendars.isEmpty()) {
        result.error = ReadResult::NotCalendar;
        return result;
    }

    auto fail = [&result](const ErrorFound &error) {
        result.error = error.error;
        result.property = error.property;
        result.where = error.where;
        result.calendar = {};
        result.library.reset();
        return result;
    };
    if (auto error = parseError(root, {}))
        return fail(*error);
    for (icalcomponent *calendar : calendars) {
        if (auto error = parseError(calendar, {}))
            return fail(*error);
        // The library keeps the place of this walk inside the calendar, so nothing called in the
        // loop may start another walk over the same calendar's components.
        for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
            switch (icalcomponent_isa(c)) {
            case ICAL_VEVENT_COMPONENT: {
                Event event;
                if (auto error = readEvent(c, calendar, event))
                    return fail(*error);
                // Taken before the append, so the size is the index this event is about to get.
                // The appends to the result, events and calendars belong together; a `continue`
                // between them would set the indexes apart.
                if (event.replacesOccurrence)
                    library->changes[event.uid].append(int(result.calendar.events.size()));
                result.calendar.events.append(std::move(event));
                library->events.append(c);
                library->calendars.append(calendar);
                break;
            }
            case ICAL_VTODO_COMPONENT:
            case ICAL_VJOURNAL_COMPONENT:
                ++result.calendar.otherEntries;
                result.calendar.otherNames.append(text(icalcomponent_get_summary(c)));
                break;
            default:
                break;
            }
        }
    }
    result.library = std::move(library);
    return result;
}

// Lists the occurrences of one series within the window, earliest first. Exceptions and changed
// occurrences are gathered before the start, the rules and the extra dates, because take() tests
// each moment only once. stepsLeft belongs to the caller and drops by one for each rule step and
// each extra date, so several calls can share one budget. `read` must come from a read() without
// error, as only that carries the tree.
Expansion expand(const ReadResult &read, int event, const ExpansionWindow &window,
                 qint64 &stepsLeft)
{
    prepareLibrary();
    Expansion result;
    const LibraryCalendar &library = *read.library;
    icalcomponent *vevent = library.events.at(event);
    icalcomponent *calendar = library.calendars.at(event);
    icalproperty *startProperty = icalcomponent_get_first_property(vevent, ICAL_DTSTART_PROPERTY);
    const icaltimetype start = icalproperty_get_datetime_with_component(startProperty, calendar);
    const char *tzid = tzidOf(startProperty);
    auto *zone = const_cast<icaltimezone *>(start.zone);

    // Everything is compared as the wall clock of the series' own zone shows it.
    auto wall = [zone](icaltimetype t) {
        if (zone && t.zone && t.zone != zone && !t.is_date)
            t = icaltime_convert_to_zone(t, zone);
        return t;
    };
    // Puts an edge of the window on the series' clock: by the zone when the library knows it,
    // otherwise by the window's own zone. The second way leaves the seconds at 0, so 10:00:30
    // becomes 10:00.
    auto bound = [&](const QDateTime &moment) {
        if (zone)
            return icaltime_from_timet_with_zone(moment.toSecsSinceEpoch(), 0, zone);
        const QDateTime local = moment.toTimeZone(window.zone);
        icaltimetype t = icaltime_null_time();
        t.year = local.date().year();
        t.month = local.date().month();
        t.day = local.date().day();
        t.hour = local.time().hour();
        t.minute = local.time().minute();
        return t;
    };
    // A zone the library does not know (another desktop's name, which the caller converts) is
    // compared as if it were local: a day more on each side keeps every occurrence the caller
    // may want, and the caller picks them by its own conversion.
    const qint64 margin = !zone && tzid ? 86400 : 0;
    const icaltimetype from = bound(window.from.addSecs(-margin));
    const icaltimetype until = bound(window.until.addSecs(margin));
    const qint64 fromKey = wallKey(from);
    const qint64 untilKey = wallKey(until);

    // exceptTimes holds wall-clock keys of single moments, exceptDays whole days: a bare date
    // given as exception to a timed series strikes out all of that day. In an all-day series both
    // are dates, and their midnight keys match.
    QSet<qint64> exceptTimes;
    QSet<qint64> exceptDays;
    for (icalproperty *p = icalcomponent_get_first_property(vevent, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(vevent, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype t = icalproperty_get_datetime_with_component(p, calendar);
        if (icaltime_is_null_time(t))
            continue;
        if (t.is_date && !start.is_date)
            exceptDays.insert(dayKey(t));
        else
            exceptTimes.insert(wallKey(wall(t)));
    }

    // The changed occurrences take the place of those they name, wherever they moved them.
    QList<std::pair<qint64, Occurrence>> changed;
    const QString uid = read.calendar.events.at(event).uid;
    for (int other : library.changes.value(uid)) {
        const Event &change = read.calendar.events.at(other);
        icalcomponent *c = library.events.at(other);
        const icaltimetype rid = icalproperty_get_datetime_with_component(
            icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY),
            library.calendars.at(other));
        if (icaltime_is_null_time(rid) || !change.recurrenceId)
            continue;
        // Struck out before the tests for cancelled and for the window, so that a rule does not
        // bring back the original of an occurrence that was cancelled or moved away.
        if (rid.is_date && !start.is_date)
            exceptDays.insert(dayKey(rid));
        else
            exceptTimes.insert(wallKey(wall(rid)));
        if (change.cancelled)
            continue;
        const icaltimetype own = icalproperty_get_datetime_with_component(
            icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY),
            library.calendars.at(other));
        // The window is held against the new moment, not the named one: an occurrence moved into
        // the window is listed, one moved out of it is not.
        const qint64 key = wallKey(wall(own));
        if (key >= fromKey && key <= untilKey)
            changed.append({key, {*change.start, *change.recurrenceId, other}});
    }
    auto excepted = [&](const icaltimetype &t, qint64 key) {
        return exceptTimes.contains(key) || exceptDays.contains(dayKey(t));
    };

    // Keyed by wall clock, so a moment that the start, a rule and an RDATE all give is kept once,
    // as first found.
    std::map<qint64, icaltimetype> found;
    // One more than allowed is looked for, so that the end can tell a list that is just full from
    // one that was cut.
    const qsizetype enough = qsizetype(window.maxOccurrences) + 1;
    auto take = [&](const icaltimetype &t) {
        const qint64 key = wallKey(t);
        if (key >= fromKey && key <= untilKey && !excepted(t, key))
            found.emplace(key, t);
    };
    // The start is the first occurrence, also where the rule would not give it.
    take(start);
    for (icalproperty *p = icalcomponent_get_first_property(vevent, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(vevent, ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype rule = icalproperty_get_rrule(p);
        if (neverOccurs(rule, start))
            continue;
        // Stopped at the window's end: past it the library need not look.
        const icaltimetype end =
            zone ? icaltime_from_timet_with_zone(window.until.toSecsSinceEpoch(), 0,
                                                 icaltimezone_get_utc_timezone())
                 : until;
        // An end in UTC for a floating start (which the standard does not allow) is read as
        // the local time it is.
        if (!zone && icaltime_is_utc(rule.until)) {
            const QDateTime local = QDateTime::fromSecsSinceEpoch(
                icaltime_as_timet_with_zone(rule.until, icaltimezone_get_utc_timezone()),
                window.zone);
            rule.until = bound(local);
        }
        // A UNTIL inside the window stays as the rule's end. wall() brings it to the series' clock
        // first: 22:30 UTC counts as 23:30 in a zone one hour ahead.
        if (icaltime_is_null_time(rule.until) || wallKey(wall(rule.until)) > untilKey)
            rule.until = end;
        icalrecur_iterator *it = icalrecur_iterator_new(rule, start);
        if (!it) {
            // The library refused the rule. The other rules and the extra dates still count, and
            // the flag tells the caller that this one is left out.
            result.unknownRule = true;
            continue;
        }
        // Without a count, the library can start at the window instead of at the first
        // occurrence, years back.
        if (rule.count == 0 && !numberedWeekly(rule) && wallKey(start) < fromKey)
            icalrecur_iterator_set_start(it, from);
        // Steps are counted, not hits, since a rule may run through many moments that are excepted
        // or lie before the window. One limit holds for this rule, the other for the caller's
        // whole budget.
        for (int steps = 0;; ++steps) {
            if (steps == window.maxStepsPerRule) {
                result.cutAtSteps = true;
                break;
            }
            if (stepsLeft <= 0) {
                result.cutAtBudget = true;
                break;
            }
            --stepsLeft;
            icaltimetype t = icalrecur_iterator_next(it);
            if (icaltime_is_null_time(t) || wallKey(t) > untilKey)
                break;
            // Gives the moment the start's zone, so that toMoment() can work out its instant
            // later. The key is the same either way, as wallKey() drops the zone.
            t.zone = start.zone;
            take(t);
            if (qsizetype(found.size()) + changed.size() >= enough)
                break;
        }
        // The loop is left by break alone, so this one call frees the iterator; a return inside
        // the loop would leak it.
        icalrecur_iterator_free(it);
    }
    for (icalproperty *p = icalcomponent_get_first_property(vevent, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(vevent, ICAL_RDATE_PROPERTY)) {
        if (stepsLeft <= 0) {
            result.cutAtBudget = true;
            break;
        }
        --stepsLeft;
        const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
        icaltimetype t = icaltime_is_null_time(value.time) ? value.period.start : value.time;
        if (icaltime_is_null_time(t))
            continue;
        // icalproperty_get_rdate gives the bare value without looking at the TZID parameter, so
        // the zone is looked up here.
        if (!t.zone && !icaltime_is_utc(t))
            t.zone = zoneNamed(tzidOf(p), calendar);
        // A bare date in a timed series takes the start's time and zone: 5 March with a start at
        // 09:30 becomes 5 March 09:30.
        if (t.is_date && !start.is_date) {
            t.is_date = 0;
            t.hour = start.hour;
            t.minute = start.minute;
            t.second = start.second;
            t.zone = start.zone;
        }
        // Converted first and labelled after: once the zone is overwritten, the time can no longer
        // be converted from its own.
        t = wall(t);
        t.zone = start.zone;
        take(t);
    }

    // The changed ones go in first and the sort is stable, so at the same wall-clock time they
    // stay ahead of the series' own.
    QList<std::pair<qint64, Occurrence>> all = changed;
    for (const auto &[key, t] : found) {
        // Index -1 marks an occurrence of the series itself; a changed one carries the index of
        // the event that replaces it.
        const auto moment = toMoment(t, tzid);
        if (moment)
            all.append({key, {*moment, *moment, -1}});
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    if (all.size() > window.maxOccurrences) {
        all.resize(window.maxOccurrences);
        result.cutAtOccurrences = true;
    }
    result.occurrences.reserve(all.size());
    for (const auto &[key, occurrence] : all)
        result.occurrences.append(occurrence);
    return result;
}

// Builds the tree under root and lets the library turn it into text. Each part passes to its
// parent when it is added, so freeing root at the end, also on an exception, frees what was added.
QByteArray write(const Calendar &calendar, const QString &productId, const QDateTime &stamp)
{
    prepareLibrary();
    ComponentPtr root(icalcomponent_new_vcalendar());
    icalcomponent_add_property(root.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(root.get(), icalproperty_new_prodid(productId.toUtf8().constData()));
    icalcomponent_add_property(root.get(), icalproperty_new_calscale("GREGORIAN"));
    for (const TimeZoneDefinition &zone : calendar.timeZones)
        icalcomponent_add_component(root.get(), timeZoneComponent(zone));
    const icaltimetype dtstamp = utcTime(stamp);
    for (const Event &event : calendar.events)
        icalcomponent_add_component(root.get(), eventComponent(event, dtstamp));
    char *written = icalcomponent_as_ical_string_r(root.get());
    QByteArray bytes(written);
    icalmemory_free_buffer(written);
    return bytes;
}

// ---- changing an event in place ----

namespace {

// Whether a RECURRENCE-ID (or EXDATE) value names the moment `m` as the caller gave it: the same
// value as written, or the same instant.
bool sameMoment(icalproperty *p, icalcomponent *calendar, const Moment &m)
{
    bool valid = true;
    const auto value = propertyMoment(p, calendar, valid);
    if (!value)
        return false;
    // Compares the values as written and needs no instant, so it also serves dates, floating times
    // and zones the library does not know.
    if (value->kind == m.kind && value->date == m.date && value->time == m.time &&
        (m.kind != Moment::Zoned || value->tzid == m.tzid))
        return true;
    if (value->kind == Moment::Date || m.kind == Moment::Date)
        return false;
    std::optional<qint64> theirs = value->utc;
    std::optional<qint64> ours = m.utc;
    if (m.kind == Moment::Utc && !ours)
        ours = QDateTime(m.date, m.time, Qt::UTC).toSecsSinceEpoch();
    // So 09:00 in a zone one hour ahead of UTC matches 08:00 in UTC. When either instant is
    // unknown, the moments count as different.
    return theirs && ours && *theirs == *ours;
}

// Without a recurrenceId this finds the series or single event, the one that has no RECURRENCE-ID;
// with one it finds the changed occurrence of that moment. Null when there is none. The component
// still belongs to the calendar.
icalcomponent *findEvent(icalcomponent *calendar, const QString &uid,
                         const std::optional<Moment> &recurrenceId)
{
    const QByteArray wanted = uid.toUtf8();
    for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        icalproperty *u = icalcomponent_get_first_property(c, ICAL_UID_PROPERTY);
        if (!u || wanted != icalproperty_get_uid(u))
            continue;
        icalproperty *rid = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY);
        if (!recurrenceId ? !rid : rid && sameMoment(rid, calendar, *recurrenceId))
            return c;
    }
    return nullptr;
}

void removeAll(icalcomponent *component, icalproperty_kind kind)
{
    // Starts from the first again each time, because removing a property disturbs a running walk.
    // Removal only detaches it, so it has to be freed as well.
    while (icalproperty *p = icalcomponent_get_first_property(component, kind)) {
        icalcomponent_remove_property(component, p);
        icalproperty_free(p);
    }
}

// A date or date-time property's value and zone set anew.
void setMoment(icalproperty *p, const Moment &m)
{
    // Old parameters go first: a zone name left on a UTC value, or VALUE=DATE left on a value with
    // a time, would contradict what is set now. VALUE comes back for a date only, as these
    // properties hold a date-time by default.
    icalproperty_remove_parameter_by_kind(p, ICAL_TZID_PARAMETER);
    icalproperty_remove_parameter_by_kind(p, ICAL_VALUE_PARAMETER);
    const icaltimetype t = libraryTime(m);
    icalvalue *value = m.kind == Moment::Date ? icalvalue_new_date(t) : icalvalue_new_datetime(t);
    icalproperty_set_value(p, value);
    if (m.kind == Moment::Date)
        icalproperty_add_parameter(p, icalparameter_new_value(ICAL_VALUE_DATE));
    withZone(p, m);
}

void setMomentProperty(icalcomponent *c, icalproperty_kind kind, const Moment &m)
{
    icalproperty *p = icalcomponent_get_first_property(c, kind);
    if (!p) {
        p = icalproperty_new(kind);
        icalcomponent_add_property(c, p);
    }
    setMoment(p, m);
}

// The value of a date or date-time property as seconds since the epoch, where it can be known.
std::optional<qint64> secondsOf(icalproperty *p, icalcomponent *calendar)
{
    if (!p)
        return std::nullopt;
    const icaltimetype t = icalproperty_get_datetime_with_component(p, calendar);
    if (icaltime_is_null_time(t))
        return std::nullopt;
    if (t.is_date || (!t.zone && !icaltime_is_utc(t)))
        return qint64(icaltime_as_timet(t)); // floating: the wall clock as if it ran on UTC
    return qint64(icaltime_as_timet_with_zone(t, t.zone ? t.zone : icaltimezone_get_utc_timezone()));
}

// Moves the start, and the end with it so that the length stays (counted on the wall clock of
// the start's zone, as a length in days and hours is meant).
void moveStart(icalcomponent *event, icalcomponent *calendar, const Moment &start)
{
    icalproperty *dtstart = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    icalproperty *dtend = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY);
    // Measured before the start is overwritten below. It stays empty when either end cannot be
    // read, and an end before the start counts as length 0.
    std::optional<qint64> length;
    if (dtend) {
        const auto from = secondsOf(dtstart, calendar);
        const auto to = secondsOf(dtend, calendar);
        if (from && to)
            length = std::max<qint64>(0, *to - *from);
    }
    setMomentProperty(event, ICAL_DTSTART_PROPERTY, start);
    if (!dtend)
        return; // a DURATION, or none: the length goes along by itself
    if (start.kind == Moment::Date) {
        // The end of an all-day event is the day after its last, so it lies at least one day on:
        // 86400 seconds give 1 day, 172800 give 2. An unknown length counts as one day.
        setMoment(dtend, Moment::day(start.date.addDays(std::max<qint64>(1, length.value_or(86400) / 86400))));
        return;
    }
    // A zoned start has no zone in libraryTime(), so 09:00 plus 3600 seconds is 10:00 on the wall
    // clock even across a clock change. The limit of 366 days, 31622400 seconds, fits an int.
    icaltimetype end = icaltime_add(libraryTime(start), icaldurationtype_from_int(int(
                                                            std::min<qint64>(length.value_or(0), 366 * 86400))));
    // The end takes kind and zone from the start; utc is cleared because it is still the start's
    // instant.
    Moment m = start;
    m.date = QDate(end.year, end.month, end.day);
    m.time = QTime(end.hour, end.minute, end.second);
    m.utc.reset();
    setMoment(dtend, m);
}

bool isAlarmShown(icalcomponent *valarm)
{
    icalproperty *action = icalcomponent_get_first_property(valarm, ICAL_ACTION_PROPERTY);
    if (!action)
        return false;
    const QByteArray kind = QByteArray(icalproperty_get_value_as_string(action)).toUpper();
    return kind == "DISPLAY" || kind == "AUDIO";
}

// Gives the first alarm that is shown or sounded. applyEdit() changes that one and leaves the
// event's other alarms as they are.
icalcomponent *shownAlarm(icalcomponent *event)
{
    for (icalcomponent *a = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        if (isAlarmShown(a))
            return a;
    }
    return nullptr;
}

void setTrigger(icalcomponent *valarm, qint64 offset)
{
    // The old trigger goes together with any RELATED=END, so the new offset counts from the start:
    // -600 is ten minutes before it.
    removeAll(valarm, ICAL_TRIGGER_PROPERTY);
    icaltriggertype trigger{icaltime_null_time(), icaldurationtype_from_int(int(offset))};
    icalcomponent_add_property(valarm, icalproperty_new_trigger(trigger));
}

void bumpSequence(icalcomponent *event)
{
    // SEQUENCE tells other programs which revision of an event is newer. An event without one
    // counts as 0, so its first change makes it 1.
    icalproperty *p = icalcomponent_get_first_property(event, ICAL_SEQUENCE_PROPERTY);
    if (p)
        icalproperty_set_sequence(p, icalproperty_get_sequence(p) + 1);
    else
        icalcomponent_add_property(event, icalproperty_new_sequence(1));
}

void stampEvent(icalcomponent *event, const icaltimetype &stamp)
{
    removeAll(event, ICAL_DTSTAMP_PROPERTY);
    icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
    if (icalproperty *p = icalcomponent_get_first_property(event, ICAL_LASTMODIFIED_PROPERTY))
        icalproperty_set_lastmodified(p, stamp);
}

// A component of its own for one occurrence: the series' event without its repetition, at the
// occurrence's moment.
icalcomponent *occurrenceOf(icalcomponent *master, icalcomponent *calendar, const Moment &rid)
{
    // The copy keeps the UID, which ties it to its series, and gets a RECURRENCE-ID, which tells
    // the two apart. The caller owns it until it is added to a calendar.
    icalcomponent *copy = icalcomponent_new_clone(master);
    for (icalproperty_kind kind : {ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY,
                                   ICAL_EXRULE_PROPERTY, ICAL_RECURRENCEID_PROPERTY})
        removeAll(copy, kind);
    icalproperty *p = icalproperty_new(ICAL_RECURRENCEID_PROPERTY);
    setMoment(p, rid);
    icalcomponent_add_property(copy, p);
    moveStart(copy, calendar, rid);
    // Acknowledgements of the series stay with it; the occurrence's own come with its edit.
    for (icalcomponent *a = icalcomponent_get_first_component(copy, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(copy, ICAL_VALARM_COMPONENT))
        removeAll(a, ICAL_ACKNOWLEDGED_PROPERTY);
    return copy;
}

// Carries out one edit and returns an empty text, or a message when the event it names is not
// there. With `exclude` an occurrence is struck out in the series by an EXDATE. Otherwise the
// target is changed, and an occurrence that has no component of its own yet first gets one, made
// from the series.
QString applyEdit(icalcomponent *calendar, const EventEdit &e, const icaltimetype &stamp)
{
    icalcomponent *master = findEvent(calendar, e.uid, std::nullopt);
    icalcomponent *target = findEvent(calendar, e.uid, e.recurrenceId);
    if (e.recurrenceId && e.exclude) {
        if (!master)
            return QStringLiteral("de herhaling van '%1' staat er niet in").arg(e.uid);
        // An EXDATE does not hide a changed occurrence, which expand() lists by itself, so its
        // component must go too. Once removed from the calendar it has to be freed here.
        if (target) {
            icalcomponent_remove_component(calendar, target);
            icalcomponent_free(target);
        }
        bool there = false;
        for (icalproperty *p = icalcomponent_get_first_property(master, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(master, ICAL_EXDATE_PROPERTY))
            there = there || sameMoment(p, calendar, *e.recurrenceId);
        if (!there) {
            icalproperty *p = icalproperty_new(ICAL_EXDATE_PROPERTY);
            setMoment(p, *e.recurrenceId);
            icalcomponent_add_property(master, p);
        }
        bumpSequence(master);
        stampEvent(master, stamp);
        return {};
    }
    if (!target && e.recurrenceId) {
        if (!master)
            return QStringLiteral("de herhaling van '%1' staat er niet in").arg(e.uid);
        target = occurrenceOf(master, calendar, *e.recurrenceId);
        icalcomponent_add_component(calendar, target);
    }
    if (!target)
        return QStringLiteral("de afspraak '%1' staat er niet in").arg(e.uid);

    // Set by a new start or a new rule, which change when the event takes place; a new summary or
    // alarm leaves SEQUENCE alone.
    bool significant = false;
    if (e.start) {
        moveStart(target, calendar, *e.start);
        significant = true;
    }
    // Comes after the move, so that a given end replaces the one moveStart() derived from the old
    // length.
    if (e.end)
        setMomentProperty(target, ICAL_DTEND_PROPERTY, *e.end);
    if (e.summary) {
        removeAll(target, ICAL_SUMMARY_PROPERTY);
        icalcomponent_add_property(target, icalproperty_new_summary(e.summary->toUtf8().constData()));
    }
    if (e.rule) {
        removeAll(target, ICAL_RRULE_PROPERTY);
        icalcomponent_add_property(target, icalproperty_new_rrule(libraryRule(*e.rule)));
        significant = true;
    }
    if (e.alarmOffset || e.acknowledged) {
        icalcomponent *valarm = shownAlarm(target);
        // An acknowledgement is kept in an alarm, so an event that shows none gets one, even if
        // the edit names no offset; newAlarmOffset then sets its trigger.
        if (!valarm) {
            Alarm alarm;
            alarm.description = e.alarmDescription;
            alarm.offset = e.alarmOffset.value_or(e.newAlarmOffset);
            valarm = alarmComponent(alarm);
            icalcomponent_add_component(target, valarm);
        } else if (e.alarmOffset) {
            setTrigger(valarm, *e.alarmOffset);
        }
        if (e.acknowledged) {
            icalproperty *p = icalcomponent_get_first_property(valarm, ICAL_ACKNOWLEDGED_PROPERTY);
            const icaltimetype given = libraryTime(*e.acknowledged);
            if (!p) {
                icalcomponent_add_property(valarm, icalproperty_new_acknowledged(given));
            } else {
                // An acknowledgement only moves forward: one for 09:00 does not replace one for
                // 10:00 that the file already holds.
                const icaltimetype held = icalproperty_get_acknowledged(p);
                if (icaltime_is_null_time(held) || icaltime_compare(held, given) < 0)
                    icalproperty_set_acknowledged(p, given);
            }
        }
    }
    if (significant)
        bumpSequence(target);
    stampEvent(target, stamp);
    return {};
}

} // namespace

// Changes the file's own tree and writes it out again, so parts that no edit touches go out with
// the rest. Edits run in order, each on the outcome of those before it. The first that fails ends
// the work with the error set and data left empty, so the caller never gets half of the edits.
EditResult edit(const QByteArray &original, const QList<EventEdit> &edits,
                const QList<TimeZoneDefinition> &zones, const QDateTime &stamp)
{
    prepareLibrary();
    EditResult result;
    QByteArray data = original;
    if (readable(data) != ReadResult::None) {
        result.error = QStringLiteral("het is geen leesbare agenda");
        return result;
    }
    ComponentPtr root(icalparser_parse_string(data.constData()));
    icalcomponent *calendar = root.get();
    // Of several calendars under a wrapping root the first is edited, while the whole root is
    // written back.
    if (calendar && icalcomponent_isa(calendar) != ICAL_VCALENDAR_COMPONENT)
        calendar = icalcomponent_get_first_component(calendar, ICAL_VCALENDAR_COMPONENT);
    if (!calendar) {
        result.error = QStringLiteral("het is geen leesbare agenda");
        return result;
    }
    // Zones first: a new time may name one.
    for (const TimeZoneDefinition &zone : zones) {
        // A zone that the calendar already defines keeps its definition, so no name is defined
        // twice.
        if (!icalcomponent_get_timezone(calendar, zone.tzid.toUtf8().constData()))
            icalcomponent_add_component(calendar, timeZoneComponent(zone));
    }
    const icaltimetype dtstamp = utcTime(stamp);
    for (const EventEdit &e : edits) {
        const QString error = applyEdit(calendar, e, dtstamp);
        if (!error.isEmpty()) {
            result.error = error;
            return result;
        }
    }
    char *written = icalcomponent_as_ical_string_r(root.get());
    result.data = QByteArray(written);
    icalmemory_free_buffer(written);
    return result;
}

} // namespace Core::Ical
