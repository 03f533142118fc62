// The calls the sync makes to a calendar server: find the user's calendars, ask what changed,
// fetch events, and write or delete one under the ETag the sync last saw.
#pragma once

#include "davconnection.h"
#include "davoutcome.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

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

struct Discovery : Outcome
{
    QString principalHref; // empty when the address was a calendar itself
    QString homeHref;
    QList<DavCalendar> calendars; // every calendar of the home, or the one the address names
    // What the address itself answered, when it named more than the server: not there
    // (NotFound) or not the user's (Forbidden) while the calendars were found from the server.
    Outcome address;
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

// Synchronous calls for a worker thread or the command line's main thread: made, used and
// destroyed in one thread (see DavConnection). Each call returns an Outcome with the kinds of
// failure listed at it; every call can also end in Unauthorised, Certificate, Timeout, TooLarge,
// Network, BadAnswer or RefusedAddress. Hrefs are in the form DavAddress::href gives; every
// address asked lies on the configured server.
class CalDavClient
{
public:
    struct Account
    {
        QUrl server; // the address the user gave: the server, a principal or a calendar
        QString user;
        QString password;
        QString caFile; // a certificate to trust besides the system's; empty for none
    };

    explicit CalDavClient(const Account &account);

    // The time and size limits per request and the count of requests sent.
    DavConnection &connection() { return m_connection; }

    // The user's calendars. An address that is a calendar gives that calendar alone; otherwise
    // the principal comes from the address itself, or else the server's well-known address
    // (/.well-known/caldav), and its calendar-home-set is listed. Forbidden and NotFound name
    // the address.
    Discovery discover();

    // The calendar's ctag and sync-token. Forbidden, NotFound.
    CollectionState state(const DavCalendar &calendar);

    // What changed since `token` (sync-collection); an empty token lists every member. A server
    // that cuts its answer short is asked again from the token it gave until it has told all.
    // TokenInvalid when the server no longer knows the token: ask again with an empty one.
    // Forbidden, NotFound.
    SyncReport syncCollection(const DavCalendar &calendar, const QString &token);

    // Every member and its ETag (PROPFIND Depth 1), for servers without sync-collection.
    // Forbidden, NotFound.
    MemberList etags(const DavCalendar &calendar);

    // The events at the hrefs (calendar-multiget), asked in parts small enough for the answer
    // limit. Forbidden, NotFound (the calendar).
    EventList multiget(const DavCalendar &calendar, const QStringList &hrefs);

    // One event (GET). Forbidden, NotFound.
    EventFetch get(const DavCalendar &calendar, const QString &href);

    // A new event (PUT with If-None-Match: *). PreconditionFailed: something is at that href
    // already. Conflict: the server holds the event's UID under another href.
    WriteResult putNew(const DavCalendar &calendar, const QString &href, const QByteArray &data);

    // The event at `href` replaced (PUT with If-Match: etag). PreconditionFailed: it changed or
    // went on the server since that ETag (also, without a request, for an empty ETag).
    // Conflict, Forbidden, NotFound.
    WriteResult putUpdate(const DavCalendar &calendar, const QString &href, const QByteArray &data,
                          const QString &etag);

    // The event at `href` deleted (DELETE with If-Match: etag). PreconditionFailed: it changed
    // on the server since that ETag (also, without a request, for an empty ETag). NotFound: it
    // is gone already. Forbidden.
    Outcome remove(const DavCalendar &calendar, const QString &href, const QString &etag);

private:
    struct Query;

    // What a request is about, for its messages: the account's server and address, and the
    // calendar or item.
    Subject subject(const QString &calendar = {}, const QString &item = {},
                    bool creating = false) const;
    Outcome outcomeOf(const HttpAnswer &answer, const Subject &about) const;
    Query propfind(const QUrl &url, int depth, const QByteArray &body, const Subject &about);
    WriteResult put(const QString &href, const QByteArray &data, const HttpHeaders &condition,
                    const Subject &about);
    EventList multigetPart(const DavCalendar &calendar, const QStringList &hrefs);
    QUrl urlOf(const QString &href) const;

    QUrl m_server;
    DavConnection m_connection; // the only holder of the password
};

} // namespace Core::Sync
