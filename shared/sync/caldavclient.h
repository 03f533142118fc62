// The calls the sync makes to a calendar server: find the user's calendars, ask what changed,
// fetch events, and write or delete one under the ETag the sync last saw.
#pragma once

#include "calendarserver.h"
#include "davconnection.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace Core::Sync {

struct Discovery : Outcome
{
    QString principalHref; // empty when the address was a calendar itself
    QString homeHref;
    QList<DavCalendar> calendars; // every calendar of the home, or the one the address names
    // What the address itself answered, when it named more than the server: not there
    // (NotFound) or not the user's (Forbidden) while the calendars were found from the server.
    Outcome address;
};

// The real server's client: synchronous calls for a worker thread or the command line's main
// thread, made, used and destroyed in one thread (see DavConnection). Every address asked lies on
// the configured server.
class CalDavClient : public CalendarServer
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

    // The calls of CalendarServer, over HTTP.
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
    int requestCount() const override { return m_connection.requestCount(); }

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
