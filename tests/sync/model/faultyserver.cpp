// A calendar server that fails at one request of a run, in one of the ways real ones fail: an
// error, a time-out, a write that finds the object changed meanwhile, a full quota, an answer lost
// after the server took the write, or the run killed before it.
#include "faultyserver.h"

namespace ModelTest {

// Kill leaves the switch by break and takes the return below it, so a value outside the enum would
// also read "killed".
const char *FaultyServer::name(Fault fault)
{
    switch (fault) {
    case Fault::None:
        return "none";
    case Fault::Error:
        return "error";
    case Fault::Timeout:
        return "time-out";
    case Fault::Changed:
        return "changed meanwhile";
    case Fault::Quota:
        return "quota";
    case Fault::AppliedThenLost:
        return "applied, answer lost";
    case Fault::Kill:
        break;
    }
    return "killed";
}

FaultyServer::FaultyServer(CalendarServer &inner, int at, Fault fault,
                           std::function<void(const QString &)> meddle)
    : m_inner(inner)
    , m_at(at)
    , m_fault(fault)
    , m_meddle(std::move(meddle))
{}

// Each request of the run passes here once, before anything reaches m_inner. The count goes up
// first, so with m_at 3 the first two calls give None, the third strikes, and later ones give None
// again: a fault hits at most once.
FaultyServer::Fault FaultyServer::next(bool writing)
{
    if (++m_count != m_at || m_fault == Fault::None)
        return Fault::None;
    // Set before the throw, so struck() still tells of the kill once RunKilled is caught. It is
    // also set when a read turns the fault into None below.
    m_struck = true;
    if (m_fault == Fault::Kill)
        throw RunKilled{};
    // A fault only a write can meet is none for a read.
    if (!writing && (m_fault == Fault::Changed || m_fault == Fault::Quota))
        return Fault::None;
    // A read changes nothing on the server, so losing its answer is the same to the caller as an
    // error.
    if (!writing && m_fault == Fault::AppliedThenLost)
        return Fault::Error;
    return m_fault;
}

// Error and AppliedThenLost share the 503 at the end, so the caller can't tell whether the write
// took place. Changed doesn't come here: the writes pass it on to m_inner, and next() gives None
// for it on a read.
Outcome FaultyServer::failure(Fault fault) const
{
    switch (fault) {
    case Fault::Timeout:
        return {Status::Timeout, 0, QStringLiteral("De server model antwoordt niet op tijd.")};
    case Fault::Quota:
        return {Status::Quota, 507, QStringLiteral("De agenda 'Werk' op de server model is vol.")};
    default:
        break;
    }
    return {Status::Network, 503, QStringLiteral("De server model meldt een storing.")};
}

// The reads share this pattern: next() is asked once, and on a fault m_inner is not called at all.
// failed() puts the failure in the Outcome part of an otherwise default result.
CollectionState FaultyServer::state(const DavCalendar &calendar)
{
    const Fault fault = next(false);
    return fault == Fault::None ? m_inner.state(calendar) : failed<CollectionState>(fault);
}

SyncReport FaultyServer::syncCollection(const DavCalendar &calendar, const QString &token)
{
    const Fault fault = next(false);
    return fault == Fault::None ? m_inner.syncCollection(calendar, token)
                                : failed<SyncReport>(fault);
}

MemberList FaultyServer::etags(const DavCalendar &calendar)
{
    const Fault fault = next(false);
    return fault == Fault::None ? m_inner.etags(calendar) : failed<MemberList>(fault);
}

EventList FaultyServer::multiget(const DavCalendar &calendar, const QStringList &hrefs)
{
    const Fault fault = next(false);
    return fault == Fault::None ? m_inner.multiget(calendar, hrefs) : failed<EventList>(fault);
}

EventFetch FaultyServer::get(const DavCalendar &calendar, const QString &href)
{
    const Fault fault = next(false);
    return fault == Fault::None ? m_inner.get(calendar, href) : failed<EventFetch>(fault);
}

WriteResult FaultyServer::putNew(const DavCalendar &calendar, const QString &href,
                                 const QByteArray &data)
{
    const Fault fault = next(true);
    // The other device's write comes first and the put still goes through, so the inner server
    // itself decides on the conflict. Without a meddle the put runs as if there were no fault.
    if (fault == Fault::Changed && m_meddle)
        m_meddle(href);
    if (fault == Fault::None || fault == Fault::Changed)
        return m_inner.putNew(calendar, href, data);
    // The result is dropped: the caller gets the same failure whether the inner server took the
    // write or refused it.
    if (fault == Fault::AppliedThenLost)
        m_inner.putNew(calendar, href, data);
    return failed<WriteResult>(fault);
}

WriteResult FaultyServer::putUpdate(const DavCalendar &calendar, const QString &href,
                                    const QByteArray &data, const QString &etag)
{
    const Fault fault = next(true);
    // Must run before the inner call: once the meddling has given the object another ETag, the
    // etag passed on is out of date.
    if (fault == Fault::Changed && m_meddle)
        m_meddle(href);
    if (fault == Fault::None || fault == Fault::Changed)
        return m_inner.putUpdate(calendar, href, data, etag);
    if (fault == Fault::AppliedThenLost)
        m_inner.putUpdate(calendar, href, data, etag);
    return failed<WriteResult>(fault);
}

Outcome FaultyServer::remove(const DavCalendar &calendar, const QString &href, const QString &etag)
{
    const Fault fault = next(true);
    if (fault == Fault::Changed && m_meddle)
        m_meddle(href);
    if (fault == Fault::None || fault == Fault::Changed)
        return m_inner.remove(calendar, href, etag);
    if (fault == Fault::AppliedThenLost)
        m_inner.remove(calendar, href, etag);
    // Returns Outcome itself, so failure() is enough where the other calls need failed() to wrap
    // it.
    return failure(fault);
}

} // namespace ModelTest
