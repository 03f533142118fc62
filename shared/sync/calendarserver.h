// What the sync asks of a calendar server, as one small interface: what changed, the events
// themselves, and a write or delete under the ETag the sync last saw. The CalDAV client is the
// real one; the sync's model test runs the same engine against a calendar held in memory.
#pragma once

#include "davoutcome.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Core::Sync {

// A calendar as discovery lists it. The other calls take one to know where it is (`href`) and
// how to name it in a message (`name()`); one made by hand with only the href serves as well.
struct DavCalendar
{
    QString href; // as DavAddress::href gives it
    QString displayName;
    bool holdsEvents = true; // its component set names VEVENT, or it has none (every kind)
    QString ctag;
    QString syncToken; // empty when the server does not offer sync-collection here

    QString name() const { return displayName.isEmpty() ? href : displayName; }
};

struct CollectionState : Outcome
{
    QString ctag;      // empty when the server keeps none
    QString syncToken; // empty when the server offers no sync-collection
};

// A member of a calendar and its ETag (quoted, as If-Match wants it).
struct DavMember
{
    QString href;
    QString etag;
};

struct SyncReport : Outcome
{
    QList<DavMember> changed; // new or changed since the token
    QStringList removed;      // hrefs gone since the token
    QString syncToken;        // the token to keep for the next time
    QStringList skipped;      // why members were left out, in Dutch
};

struct MemberList : Outcome
{
    QList<DavMember> members;
    QStringList skipped;
};

struct DavEvent
{
    QString href;
    QString etag;    // empty when the server gave none
    QByteArray data; // the iCalendar text as the server holds it, UTF-8
};

struct EventList : Outcome
{
    QList<DavEvent> events;
    QStringList missing; // hrefs the server no longer has
    QStringList skipped; // why others were left out, in Dutch
};

struct EventFetch : Outcome
{
    DavEvent event;
};

struct WriteResult : Outcome
{
    QString etag; // the server's new ETag; empty when it could not be learnt (the next sync
                  // reads it)
};

// The calls of one sync, made in one thread. Each returns an Outcome with the kinds of failure
// listed at it; every call can also end in Unauthorised, Certificate, Timeout, TooLarge, Network,
// BadAnswer or RefusedAddress. Hrefs are in the form DavAddress::href gives.
class CalendarServer
{
public:
    virtual ~CalendarServer() = default;

    // The calendar's ctag and sync-token. Forbidden, NotFound.
    virtual CollectionState state(const DavCalendar &calendar) = 0;

    // What changed since `token` (sync-collection); an empty token lists every member. A server
    // that cuts its answer short is asked again from the token it gave until it has told all.
    // TokenInvalid when the server no longer knows the token: ask again with an empty one.
    // Forbidden, NotFound.
    virtual SyncReport syncCollection(const DavCalendar &calendar, const QString &token) = 0;

    // Every member and its ETag (PROPFIND Depth 1), for servers without sync-collection.
    // Forbidden, NotFound.
    virtual MemberList etags(const DavCalendar &calendar) = 0;

    // The events at the hrefs (calendar-multiget), asked in parts small enough for the answer
    // limit. Forbidden, NotFound (the calendar).
    virtual EventList multiget(const DavCalendar &calendar, const QStringList &hrefs) = 0;

    // One event (GET). Forbidden, NotFound.
    virtual EventFetch get(const DavCalendar &calendar, const QString &href) = 0;

    // A new event (PUT with If-None-Match: *). PreconditionFailed: something is at that href
    // already. Conflict: the server holds the event's UID under another href.
    virtual WriteResult putNew(const DavCalendar &calendar, const QString &href,
                               const QByteArray &data) = 0;

    // The event at `href` replaced (PUT with If-Match: etag). PreconditionFailed: it changed or
    // went on the server since that ETag (also, without a request, for an empty ETag).
    // Conflict, Forbidden, NotFound.
    virtual WriteResult putUpdate(const DavCalendar &calendar, const QString &href,
                                  const QByteArray &data, const QString &etag) = 0;

    // The event at `href` deleted (DELETE with If-Match: etag). PreconditionFailed: it changed
    // on the server since that ETag (also, without a request, for an empty ETag). NotFound: it
    // is gone already. Forbidden.
    virtual Outcome remove(const DavCalendar &calendar, const QString &href,
                           const QString &etag) = 0;

    // How many requests went to the server so far.
    virtual int requestCount() const = 0;
};

} // namespace Core::Sync
