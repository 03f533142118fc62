// The sync's one decision: for one event, given what both sides had at the last sync, what it is
// here and what it is on the server, what becomes of it. A pure function; docs/sync.md holds
// its table row by row.
#include "syncdecision.h"

#include "records.h"
#include "syncevents.h"

namespace Core::Sync {

bool sameFields(UidList list, const QStringList &a, UidList otherList, const QStringList &b)
{
    return list == otherList && Ical::fieldsKey(list, a) == Ical::fieldsKey(otherList, b);
}

bool alarmGiven(UidList list, const QStringList &record)
{
    return list == UidList::Afspraken &&
           record.value(AfspraakRecord::Vlag, NotYetGemeld) != NotYetGemeld;
}

namespace {

Decision newEvent(const Sides &s)
{
    const bool there = s.there == Sides::There::Present;
    if (s.here && there) {
        if (sameFields(s.list, *s.here, s.thereList, s.thereLines))
            return Decision::Link;
        // The same UID changed on both sides before either knew the other: both stay. Paired
        // only by date, time and description, they differ in the alarm time: this side's.
        return s.pairedByUid ? Decision::KeepBoth : Decision::Link;
    }
    if (s.here)
        return s.staysHere ? Decision::StaysHere : Decision::AddThere;
    return there ? Decision::AddHere : Decision::Unchanged;
}

Decision knownEvent(const Sides &s);

Decision sentEvent(const Sides &s)
{
    const bool there = s.there == Sides::There::Present;
    // Something is there, and what was sent is the common ground. Another version there may be
    // a change of what arrived (a phone's edit after a write whose answer was lost) or the same
    // event sent by another device while this one's never arrived: it cannot be told, so both
    // versions stay.
    if (there && !s.baseLines.isEmpty()) {
        const Decision known = knownEvent(s);
        return known == Decision::TakeTheirs ? Decision::KeepBoth : known;
    }
    // Deleted here: whatever may have arrived goes there too (the sending asks first).
    if (!s.here)
        return s.there == Sides::There::Gone ? Decision::Forget : Decision::DeleteThere;
    // It arrived: linked, and a difference made since goes next. Not known to be there: sent
    // again, under the condition that nothing is at its place yet.
    return there ? Decision::Link : Decision::AddThere;
}

Decision knownEvent(const Sides &s)
{
    const QStringList &base = s.baseLines;
    const bool hereChanged = s.here && !sameFields(s.list, *s.here, s.list, base);
    const bool hereGave =
        s.here && !hereChanged && alarmGiven(s.list, *s.here) && !alarmGiven(s.list, base);
    const auto hereOnly = [&] {
        if (hereChanged)
            return Decision::SendOurs;
        return hereGave ? Decision::AcknowledgeThere : Decision::Unchanged;
    };
    switch (s.there) {
    case Sides::There::Unasked:
        if (!s.here)
            return s.deletedThere ? Decision::Unchanged : Decision::DeleteThere;
        return hereOnly();
    case Sides::There::OutsideWindow:
        // A past occurrence removed here still becomes an exception of the series there.
        return s.here ? Decision::OutsideWindow : Decision::DeleteThere;
    case Sides::There::Gone:
        if (!s.here)
            return Decision::Forget;
        return hereChanged ? Decision::RestoreThere : Decision::DeleteHere;
    case Sides::There::Present:
        break;
    }
    const bool thereChanged = !sameFields(s.list, base, s.thereList, s.thereLines);
    if (!s.here)
        return thereChanged ? Decision::RestoreHere : Decision::DeleteThere;
    if (!thereChanged) {
        if (alarmGiven(s.thereList, s.thereLines) && !alarmGiven(s.list, base))
            return Decision::Acknowledged;
        return hereOnly();
    }
    if (!hereChanged)
        return Decision::TakeTheirs;
    return sameFields(s.list, *s.here, s.thereList, s.thereLines) ? Decision::SameChange
                                                                   : Decision::KeepBoth;
}

} // namespace

Decision decide(const Sides &sides)
{
    switch (sides.base) {
    case Sides::Base::None:
        return newEvent(sides);
    case Sides::Base::Sent:
        return sentEvent(sides);
    case Sides::Base::Known:
        break;
    }
    return knownEvent(sides);
}

bool deletesHere(Decision decision)
{
    return decision == Decision::DeleteHere;
}

bool deletesThere(Decision decision)
{
    return decision == Decision::DeleteThere;
}

const char *decisionName(Decision decision)
{
    switch (decision) {
    case Decision::Unchanged:
        return "Unchanged";
    case Decision::TakeTheirs:
        return "TakeTheirs";
    case Decision::SendOurs:
        return "SendOurs";
    case Decision::AcknowledgeThere:
        return "AcknowledgeThere";
    case Decision::Acknowledged:
        return "Acknowledged";
    case Decision::SameChange:
        return "SameChange";
    case Decision::KeepBoth:
        return "KeepBoth";
    case Decision::DeleteHere:
        return "DeleteHere";
    case Decision::DeleteThere:
        return "DeleteThere";
    case Decision::RestoreHere:
        return "RestoreHere";
    case Decision::RestoreThere:
        return "RestoreThere";
    case Decision::Forget:
        return "Forget";
    case Decision::AddHere:
        return "AddHere";
    case Decision::AddThere:
        return "AddThere";
    case Decision::Link:
        return "Link";
    case Decision::OutsideWindow:
        return "OutsideWindow";
    case Decision::StaysHere:
        return "StaysHere";
    case Decision::Held:
        break;
    }
    return "Held";
}

} // namespace Core::Sync
