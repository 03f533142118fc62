// A time zone written out as a VTIMEZONE, so that a receiving calendar reads our local times in
// the zone they were meant in.
#include "zonedefinition.h"

#include <QHash>

#include <algorithm>

namespace Core::Ical {

namespace {

constexpr int YearsChecked = 10;

QDateTime yearStart(int year)
{
    return QDateTime(QDate(year, 1, 1), QTime(0, 0), Qt::UTC);
}

QTimeZone::OffsetDataList changesBetween(const QTimeZone &zone, int fromYear, int toYear)
{
    return zone.transitions(yearStart(fromYear), yearStart(toYear).addSecs(-1));
}

// A change as an observance: it starts at the wall-clock time before the change.
Observance observance(const QTimeZone::OffsetData &change, int offsetBefore)
{
    const QDateTime onset = change.atUtc.toUTC().addSecs(offsetBefore);
    Observance o;
    o.daylight = change.daylightTimeOffset != 0;
    o.onsetDate = onset.date();
    o.onsetTime = onset.time();
    o.offsetFrom = offsetBefore;
    o.offsetTo = change.offsetFromUtc;
    o.name = change.abbreviation;
    return o;
}

// The `position`-th `weekday` of a month (-1: the last).
QDate nthWeekday(int year, int month, int weekday, int position)
{
    if (position > 0) {
        const QDate first(year, month, 1);
        return first.addDays((weekday - first.dayOfWeek() + 7) % 7 + 7 * (position - 1));
    }
    const QDate last(year, month, QDate(year, month, 1).daysInMonth());
    return last.addDays(-((last.dayOfWeek() - weekday + 7) % 7));
}

bool sameKind(const Observance &a, const Observance &b)
{
    return a.daylight == b.daylight && a.offsetFrom == b.offsetFrom && a.offsetTo == b.offsetTo;
}

// Whether the zone's changes of each of the next years are exactly those the rules give.
bool rulesHold(const QList<Observance> &ruled, const QList<QList<Observance>> &laterYears)
{
    for (const QList<Observance> &year : laterYears) {
        if (year.size() != ruled.size())
            return false;
        for (const Observance &change : year) {
            const bool matched = std::any_of(ruled.begin(), ruled.end(), [&](const Observance &r) {
                const RuleDay &day = r.rule->byDay.front();
                return sameKind(r, change) && r.onsetTime == change.onsetTime &&
                       nthWeekday(change.onsetDate.year(), r.rule->byMonth.front(), day.weekday,
                                  day.position) == change.onsetDate;
            });
            if (!matched)
                return false;
        }
    }
    return true;
}

QList<Observance> observances(const QTimeZone &zone, const QTimeZone::OffsetDataList &changes)
{
    QList<Observance> list;
    for (const QTimeZone::OffsetData &change : changes)
        list.append(observance(change, zone.offsetFromUtc(change.atUtc.addSecs(-1))));
    return list;
}

// The changes of `ruleYear` as yearly rules, when the next years follow them.
std::optional<QList<Observance>> yearlyRules(const QTimeZone &zone, int ruleYear)
{
    const QList<Observance> base = observances(zone, changesBetween(zone, ruleYear, ruleYear + 1));
    if (base.isEmpty())
        return std::nullopt;
    QList<QList<Observance>> later;
    for (int year = ruleYear + 1; year <= ruleYear + YearsChecked; ++year)
        later.append(observances(zone, changesBetween(zone, year, year + 1)));

    // Each change as the n-th or the last such weekday of its month; which one holds is told by
    // the later years (the 25th can be both the fourth and the last Sunday).
    QList<Observance> ruled;
    for (const Observance &change : base) {
        const QDate d = change.onsetDate;
        QList<int> positions = {(d.day() - 1) / 7 + 1};
        if (d.day() + 7 > d.daysInMonth())
            positions.prepend(-1);
        std::optional<Observance> found;
        for (int position : positions) {
            Observance o = change;
            Rule rule;
            rule.frequency = Rule::Yearly;
            rule.byMonth = {d.month()};
            rule.byDay = {{d.dayOfWeek(), position}};
            o.rule = rule;
            QList<QList<Observance>> ofThisKind;
            for (const QList<Observance> &year : later) {
                QList<Observance> same;
                for (const Observance &c : year) {
                    if (sameKind(c, change))
                        same.append(c);
                }
                ofThisKind.append(same);
            }
            if (rulesHold({o}, ofThisKind)) {
                found = o;
                break;
            }
        }
        if (!found)
            return std::nullopt;
        ruled.append(*found);
    }
    if (!rulesHold(ruled, later))
        return std::nullopt;
    return ruled;
}

} // namespace

QString zoneId(const QTimeZone &zone)
{
    return QString::fromUtf8(zone.id());
}

namespace {
TimeZoneDefinition workOut(const QTimeZone &zone, int firstYear, int ruleYear, int lastYear);
} // namespace

TimeZoneDefinition zoneDefinition(const QTimeZone &zone, int firstYear, int ruleYear, int lastYear)
{
    // A sync sends thousands of events in one zone: each definition is worked out once per
    // thread (the zone database does not change while a program runs).
    thread_local QHash<QString, TimeZoneDefinition> made;
    const QString key = QStringLiteral("%1 %2 %3 %4")
                            .arg(zoneId(zone))
                            .arg(firstYear)
                            .arg(ruleYear)
                            .arg(lastYear);
    if (const auto it = made.constFind(key); it != made.cend())
        return *it;
    if (made.size() > 256)
        made.clear();
    return made[key] = workOut(zone, firstYear, ruleYear, lastYear);
}

namespace {

TimeZoneDefinition workOut(const QTimeZone &zone, int firstYear, int ruleYear, int lastYear)
{
    TimeZoneDefinition definition;
    definition.tzid = zoneId(zone);
    // The zone database is only sure of offsets from 1970 on, and a date typed as year 1 or
    // 9999 must not make the definition useless or endless.
    firstYear = std::min(std::max(firstYear, 1971), ruleYear);
    lastYear = std::max(std::min(lastYear, ruleYear + 30), ruleYear);
    // At least the year before the rules start is written out, so that every time from the
    // first year on lies after some observance's start.
    const int explicitFrom = std::min(firstYear, ruleYear) - 1;
    if (zone.hasTransitions()) {
        const auto rules = yearlyRules(zone, ruleYear);
        const int explicitTo = rules ? ruleYear : std::max(lastYear, ruleYear) + 1;
        definition.observances = observances(zone, changesBetween(zone, explicitFrom, explicitTo));
        if (rules)
            definition.observances += *rules;
    }
    if (definition.observances.isEmpty()) {
        const QDateTime at = yearStart(ruleYear);
        Observance only;
        only.onsetDate = QDate(1970, 1, 1);
        only.onsetTime = QTime(0, 0);
        only.offsetFrom = only.offsetTo = zone.offsetFromUtc(at);
        only.name = zone.abbreviation(at);
        definition.observances.append(only);
    }
    return definition;
}

} // namespace

QDateTime zonedTime(QDate date, QTime time, const QTimeZone &zone)
{
    const QDateTime moment(date, time, zone);
    if (moment.isValid() || !zone.isValid() || !date.isValid() || !time.isValid())
        return moment;
    // In a gap: the wall clock as if UTC lies after the change for any offset the gap can
    // have, so the change before it is the skip; its offset before is the one to read with.
    const QDateTime asUtc(date, time, QTimeZone::utc());
    const QTimeZone::OffsetData skip = zone.previousTransition(asUtc.addSecs(14 * 3600));
    if (!skip.atUtc.isValid())
        return moment;
    const int before = zone.offsetFromUtc(skip.atUtc.addSecs(-1));
    return asUtc.addSecs(-before).toTimeZone(zone);
}

} // namespace Core::Ical
