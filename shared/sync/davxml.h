// The XML of the calendar server: the request bodies the sync sends, and the 207 multistatus
// answers read into plain values. Element names count by namespace URI, whatever prefix a server
// writes.
#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace Core::Sync {

// An element's name: namespace URI and local name.
struct DavName
{
    QLatin1String nameSpace;
    QLatin1String name;
};

namespace DavNames {
constexpr QLatin1String DavNs("DAV:");
constexpr QLatin1String CalDavNs("urn:ietf:params:xml:ns:caldav");
constexpr QLatin1String CalendarServerNs("http://calendarserver.org/ns/");

constexpr DavName CurrentUserPrincipal{DavNs, QLatin1String("current-user-principal")};
constexpr DavName CalendarHomeSet{CalDavNs, QLatin1String("calendar-home-set")};
constexpr DavName ResourceType{DavNs, QLatin1String("resourcetype")};
constexpr DavName DisplayName{DavNs, QLatin1String("displayname")};
constexpr DavName ComponentSet{CalDavNs, QLatin1String("supported-calendar-component-set")};
constexpr DavName GetCtag{CalendarServerNs, QLatin1String("getctag")};
constexpr DavName SyncToken{DavNs, QLatin1String("sync-token")};
constexpr DavName GetEtag{DavNs, QLatin1String("getetag")};
constexpr DavName CalendarData{CalDavNs, QLatin1String("calendar-data")};
// Inside resourcetype, supported-calendar-component-set and an error body.
constexpr DavName Collection{DavNs, QLatin1String("collection")};
constexpr DavName Calendar{CalDavNs, QLatin1String("calendar")};
constexpr DavName Component{CalDavNs, QLatin1String("comp")};
constexpr DavName ValidSyncToken{DavNs, QLatin1String("valid-sync-token")};
constexpr DavName NoUidConflict{CalDavNs, QLatin1String("no-uid-conflict")};
} // namespace DavNames

// The request bodies, UTF-8 XML.
namespace DavRequest {
// PROPFIND of the given properties.
QByteArray propfind(const QList<DavName> &properties);
// What an address the user gave is: a calendar (resourcetype, displayname, component set, ctag,
// sync-token), a principal (calendar-home-set), or anything that names the user's principal.
QByteArray addressQuery();
QByteArray principalQuery(); // current-user-principal
QByteArray homeSetQuery();   // calendar-home-set
// The calendars of a home (Depth 1): resourcetype, displayname, component set, ctag, sync-token.
QByteArray calendarsQuery();
QByteArray stateQuery(); // a collection's ctag and sync-token (Depth 0)
QByteArray etagsQuery(); // every member's getetag and resourcetype (Depth 1)
// sync-collection REPORT asking for the ETags of what changed since `token`; an empty token
// asks for every member.
QByteArray syncCollection(const QString &token);
// calendar-multiget REPORT of the hrefs (as DavAddress::href gives them) with getetag and
// calendar-data.
QByteArray multiget(const QStringList &hrefs);
} // namespace DavRequest

// An element directly inside a property, with its name="" attribute (which the component set's
// C:comp elements carry).
struct DavChild
{
    QString nameSpace;
    QString name;
    QString nameAttribute;
    bool is(const DavName &other) const
    {
        return nameSpace == other.nameSpace && name == other.name;
    }
};

// One property as the server gave it.
struct DavProperty
{
    QString nameSpace;
    QString name;
    QString text;             // the text directly inside (getetag, displayname, calendar-data...)
    QStringList hrefs;        // DAV:href elements inside, as written (principal, home set)
    QList<DavChild> children; // the elements directly inside (resourcetype's kinds, comp...)

    bool is(const DavName &other) const
    {
        return nameSpace == other.nameSpace && name == other.name;
    }
    bool hasChild(const DavName &child) const;
};

struct DavPropstat
{
    int status = 0; // 0 when the status line is missing or unreadable
    QList<DavProperty> properties;
};

// One resource of a multistatus answer. A response that lists several hrefs under one status
// (as a sync report may for removed members) becomes one DavResponse per href.
struct DavResponse
{
    QUrl url;       // the href resolved against the request's address
    QString href;   // in the form DavAddress::href gives
    int status = 0; // the response's own status (404 for a removed member); 0 with propstats
    QList<DavPropstat> propstats;
    QList<DavChild> errors; // the preconditions a DAV:error inside names

    // The property when the server gave it with a 2xx status, else null.
    const DavProperty *found(const DavName &name) const;
};

struct Multistatus
{
    QList<DavResponse> responses;
    QString syncToken;   // the new token of a sync-collection report (DAV:sync-token at the top)
    QString error;       // why the answer could not be read, in Dutch; empty when it could
    QStringList skipped; // why responses were left out, in Dutch: no href, an unreadable one, or
                         // one on another server (never fetched: the password goes nowhere else)

    bool ok() const { return error.isEmpty(); }
};

// Reads a 207 answer to a request sent to `requestUrl`. Malformed input gives `error` with the
// reason and line, never a crash or an endless loop; entities expand only within Qt's limit.
Multistatus parseMultistatus(const QByteArray &body, const QUrl &requestUrl);

// The preconditions a DAV:error body names (valid-sync-token, no-uid-conflict...); none when the
// body is empty, not XML or no error.
QList<DavChild> parseErrorBody(const QByteArray &body);

// The status code of an HTTP status line ("HTTP/1.1 404 Not Found" -> 404); 0 when unreadable.
int statusOfLine(QStringView line);

} // namespace Core::Sync
