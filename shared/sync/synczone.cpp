// The zone the sync's records were written in: the zone's name and its offsets from UTC over the
// years around now, kept with the calendar's memory. When this computer moves to another zone, or
// the zone database changes the rules of its zone, the records and what the sync knows of them
// move along to name the same moments: a change of zone is never an edit.
#include "synczone.h"

#include "datetimeline.h"
#include "recordfields.h"
#include "records.h"

#include <algorithm>
#include <set>

namespace Core::Sync {

using Ical::normalDate;
using Ical::normalTime;

namespace {

// Reads a wall-clock date and time as if they were UTC. Taking the zone's offset from the result
// gives the real moment: 01:00 on 1 January 1970 gives 3600, which at an offset of 3600 is moment
// 0.
qint64 secondsAt(QDate date, QTime time = QTime(0, 0))
{
    return QDateTime(date, time, QTimeZone::utc()).toSecsSinceEpoch();
}

QString timeText(QTime time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

} // namespace

// The range runs from 1 January of last year up to, not including, 1 January three years on: a
// `today` in 2024 covers 2023 through 2026.
ZoneRules ZoneRules::of(const QTimeZone &zone, QDate today)
{
    ZoneRules rules;
    rules.m_name = QString::fromLatin1(zone.id());
    const QDateTime from(QDate(today.year() - 1, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime until(QDate(today.year() + 3, 1, 1), QTime(0, 0), QTimeZone::utc());
    rules.m_from = from.toSecsSinceEpoch();
    rules.m_until = until.toSecsSinceEpoch();
    rules.m_first = zone.offsetFromUtc(from);
    for (const QTimeZone::OffsetData &change : zone.transitions(from, until))
        rules.m_transitions.append({change.atUtc.toSecsSinceEpoch(), change.offsetFromUtc});
    return rules;
}

std::optional<ZoneRules> ZoneRules::fromText(const QString &text)
{
    // Name, start, end, first offset and transitions, as toText() joins them. A transition is
    // moment:offset, so 1711846800:7200 puts the clock at UTC+2 from 01:00 UTC on 31 March 2024.
    const QStringList parts = text.split(u';');
    if (parts.size() != 5)
        return std::nullopt;
    ZoneRules rules;
    bool ok[3] = {false, false, false};
    rules.m_name = parts.at(0);
    rules.m_from = parts.at(1).toLongLong(&ok[0]);
    rules.m_until = parts.at(2).toLongLong(&ok[1]);
    rules.m_first = parts.at(3).toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2])
        return std::nullopt;
    // A zone without transitions leaves the fifth part empty; skipping empty parts reads that as
    // an empty list, not as a bad number.
    for (const QString &change : parts.at(4).split(u',', Qt::SkipEmptyParts)) {
        bool at = false;
        bool offset = false;
        rules.m_transitions.append(
            {change.section(u':', 0, 0).toLongLong(&at), change.section(u':', 1).toInt(&offset)});
        if (!at || !offset)
            return std::nullopt;
    }
    return rules;
}

QString ZoneRules::toText() const
{
    QStringList changes;
    for (const auto &[at, offset] : m_transitions)
        changes.append(QString::number(at) + u':' + QString::number(offset));
    return QStringList{m_name, QString::number(m_from), QString::number(m_until),
                       QString::number(m_first), changes.join(u',')}
        .join(u';');
}

// Inside the range the last transition at or before the moment decides, so m_transitions must
// stand in order of time.
int ZoneRules::offsetAt(qint64 utcSeconds) const
{
    if (utcSeconds < m_from || utcSeconds >= m_until) {
        // Beyond the years kept: the zone's rules as this computer has them, if it knows it.
        const QTimeZone zone(m_name.toLatin1());
        if (zone.isValid())
            return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(utcSeconds, QTimeZone::utc()));
    }
    // Also reached outside the range when this computer does not know the zone: the first offset
    // then serves for earlier moments, the last one for later moments.
    int offset = m_first;
    for (const auto &[at, to] : m_transitions) {
        if (at > utcSeconds)
            break;
        offset = to;
    }
    return offset;
}

bool ZoneRules::sameAs(const ZoneRules &other) const
{
    if (m_name != other.m_name)
        return false;
    // Offsets only change at a transition, so comparing at the start of the shared range and
    // around each transition of either side is enough.
    std::set<qint64> moments{std::max(m_from, other.m_from)};
    for (const auto &rules : {this, &other}) {
        for (const auto &[at, offset] : rules->m_transitions) {
            moments.insert(at);
            moments.insert(at - 1);
        }
    }
    const qint64 until = std::min(m_until, other.m_until);
    for (qint64 moment : moments) {
        // Moments outside the shared range are passed over: there offsetAt() may ask this
        // computer's zone database instead of the rules kept.
        if (moment >= std::max(m_from, other.m_from) && moment < until &&
            offsetAt(moment) != other.offsetAt(moment))
            return false;
    }
    return true;
}

// Tries each offset the rules know and takes the first that holds at the moment it yields. In
// Amsterdam 02:30 on 27 October 2024 comes twice: 7200 is tried first and gives 00:30 UTC, where
// 7200 indeed holds, so 3600 (01:30 UTC) is not reached.
std::optional<qint64> ZoneRules::toUtc(QDate date, QTime time) const
{
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const qint64 wall = secondsAt(date, time);
    std::set<int, std::greater<int>> offsets{m_first};
    for (const auto &[at, offset] : m_transitions)
        offsets.insert(offset);
    // A date beyond the years kept may have an offset that none of the transitions mention.
    offsets.insert(offsetAt(wall));
    // The earlier moment of a time the clock shows twice has the larger offset.
    for (int offset : offsets) {
        if (offsetAt(wall - offset) == offset)
            return wall - offset;
    }
    return wall - offsetAt(wall); // a time the clock skips: as it is after the skip
}

// The result is marked as UTC but carries the zone's wall clock: only its date() and time() mean
// anything.
QDateTime ZoneRules::toLocal(qint64 utcSeconds) const
{
    return QDateTime::fromSecsSinceEpoch(utcSeconds + offsetAt(utcSeconds), QTimeZone::utc());
}

QStringList rezoned(UidList list, const QStringList &record, const ZoneRules &from,
                    const ZoneRules &to, QDate today)
{
    QStringList moved = record;
    // Gives nothing when the text holds no time or the wall clock stays the same; the caller then
    // leaves the field exactly as it was written.
    const auto move = [&](QDate date, const QString &timeLine) -> std::optional<QDateTime> {
        const QString text = timeLine;
        const auto time = TimeLine(text).time();
        if (!time)
            return std::nullopt;
        const auto moment = from.toUtc(date, *time);
        if (!moment)
            return std::nullopt;
        const QDateTime there = to.toLocal(*moment);
        if (there.date() == date && there.time() == *time)
            return std::nullopt; // the same wall-clock time: kept as written
        return there;
    };
    switch (list) {
    case UidList::Afspraken: {
        using namespace AfspraakRecord;
        const QString datumLine = record.value(Datum);
        const auto datum = DateLine(datumLine).date();
        if (!datum || record.size() <= Vlag)
            break;
        // Date and time move together, since the move may cross midnight: 23:30 on 01-03-2024 in
        // UTC becomes 00:30 on 02-03-2024 at UTC+1.
        if (const auto start = move(*datum, record.value(Tijd))) {
            moved[Datum] = start->date().toString(QStringLiteral("dd-MM-yyyy"));
            moved[Tijd] = timeText(start->time());
        }
        // Worked out from the date before the move, which is the day the alarm time was written
        // for. Only the time goes back, as the alarm has no date field.
        if (const auto alarm = move(*datum, record.value(AlarmTijd)))
            moved[AlarmTijd] = timeText(alarm->time());
        break;
    }
    case UidList::Herhaald:
        // A recurring time has no date of its own, so the offsets that hold on `today` decide how
        // far it shifts.
        for (int field : {int(HerhRecord::Tijd), int(HerhRecord::AlarmTijd)}) {
            if (const auto time = move(today, record.value(field)); time && field < moved.size())
                moved[field] = timeText(time->time());
        }
        break;
    case UidList::Verjaardagen:
        break;
    }
    return moved;
}

QStringList rezonedHere(UidList list, const QStringList &here, const QStringList &base,
                        const QStringList &movedBase)
{
    QStringList moved = here;
    // Compared in normal form, so that another notation of the same date or time does not count as
    // an edit.
    const auto same = [&](int field, bool date) {
        return date ? normalDate(here.value(field)) == normalDate(base.value(field))
                    : normalTime(here.value(field)) == normalTime(base.value(field));
    };
    switch (list) {
    case UidList::Afspraken: {
        using namespace AfspraakRecord;
        if (here.size() <= Vlag || movedBase.size() <= Vlag)
            break;
        // Date and time are taken over as a pair: a moved date beside a time the user typed would
        // name a moment neither record meant.
        if (same(Datum, true) && same(Tijd, false)) {
            moved[Datum] = movedBase.at(Datum);
            moved[Tijd] = movedBase.at(Tijd);
        }
        // `same` looks at `here`, not at `moved`, so the date just written above does not disturb
        // this test.
        if (same(AlarmTijd, false) && same(Datum, true))
            moved[AlarmTijd] = movedBase.at(AlarmTijd);
        break;
    }
    case UidList::Herhaald:
        for (int field : {int(HerhRecord::Tijd), int(HerhRecord::AlarmTijd)}) {
            if (same(field, false) && field < moved.size() && field < movedBase.size())
                moved[field] = movedBase.at(field);
        }
        break;
    case UidList::Verjaardagen:
        break;
    }
    return moved;
}

} // namespace Core::Sync
