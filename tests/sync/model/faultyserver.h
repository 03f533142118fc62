// A calendar server that fails at one request of a run, in one of the ways real ones fail: an
// error, a time-out, a write that finds the object changed meanwhile, a full quota, an answer lost
// after the server took the write, or the run killed before it.
#pragma once

#include "calendarserver.h"

#include <functional>

namespace ModelTest {

using namespace Core::Sync;

// Thrown at the request where the run is killed: nothing after it happens, as when the program
// ends there.
struct RunKilled
{};

class FaultyServer : public CalendarServer
{
public:
    enum class Fault { None, Error, Timeout, Changed, Quota, AppliedThenLost, Kill };
    static const char *name(Fault fault);

    // Request `at` (1 = the first of the run) fails with `fault`; `meddle` changes the object of
    // an href on the server (another device's write) for a Changed fault.
    FaultyServer(CalendarServer &inner, int at, Fault fault,
                 std::function<void(const QString &href)> meddle = {});

    CollectionState state(const DavCalendar &calendar) override;
    SyncReport syncCollection(const DavCalendar &calendar, const QString &token) override;
    MemberList etags(const DavCalendar &calendar) override;
    EventList multiget(const DavCalendar &calendar, const QStringList &hrefs) override;
    EventFetch get(const DavCalendar &calendar, const QString &href) override;
    WriteResult putNew(const DavCalendar &calendar, const QString &href,
                       const QByteArray &data) override;
    WriteResult putUpdate(const DavCalendar &calendar, const QString &href, const QByteArray &data,
                          const QString &etag) override;
    Outcome remove(const DavCalendar &calendar, const QString &href, const QString &etag) override;
    int requestCount() const override { return m_inner.requestCount(); }

    bool struck() const { return m_struck; }

private:
    // The fault of this request, if it is the one; Kill throws.
    Fault next(bool writing);
    Outcome failure(Fault fault) const;
    template<typename Result>
    Result failed(Fault fault) const
    {
        Result result;
        static_cast<Outcome &>(result) = failure(fault);
        return result;
    }

    CalendarServer &m_inner;
    int m_at;
    Fault m_fault;
    std::function<void(const QString &)> m_meddle;
    int m_count = 0;
    bool m_struck = false;
};

} // namespace ModelTest
