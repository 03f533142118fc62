// A time zone written out as a VTIMEZONE, so that a receiving calendar reads our local times in
// the zone they were meant in.
#pragma once

#include "calendarfile.h"

#include <QTimeZone>

namespace Core::Ical {

// The definition of `zone` for times from `firstYear` on. The changes before `ruleYear` are
// written one by one, as they were; from `ruleYear` on the zone's changes are written as yearly
// rules ("last Sunday of March") when the zone's data show the same rule for ten years, so that
// recurring events stay right in any later year; a zone whose changes follow no such rule has
// them written one by one up to `lastYear`. A zone without changes gets its one offset. Years
// are kept between 1971 and thirty years after `ruleYear`.
TimeZoneDefinition zoneDefinition(const QTimeZone &zone, int firstYear, int ruleYear, int lastYear);

// The name a zone is written under: its IANA id, which receiving calendars know.
QString zoneId(const QTimeZone &zone);

// A wall-clock time in `zone`. One in the hour the clocks skip in spring is no moment of its
// own: it is read with the offset before the skip, as calendars read it, so 02:30 on the night
// summer time starts is 03:30 summer time, never an invalid moment (which would sort before
// any date and make the event seem long past).
QDateTime zonedTime(QDate date, QTime time, const QTimeZone &zone);

} // namespace Core::Ical
