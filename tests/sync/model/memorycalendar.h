// A calendar server held in memory, behind the same interface as the real client: the sync's
// model test runs the engine against it. It keeps its history, so that a sync-token names a past
// state and the test can tell what changed since any token a desktop kept.
#pragma once

#include "calendarserver.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace ModelTest {

using namespace Core::Sync;

class MemoryCalendar : public CalendarServer
{
public:
    // Ways in which real servers differ, each one the sync must cope with.
    struct Quirks
    {
        bool rewritesOnPut = false;   // the server adds a line of its own to what it stores
        bool noEtagOnPut = false;     // a write is answered without its new ETag
        bool tokensByContent = false; // a token is a hash of the contents: an empty calendar
                                      // made again has the token an empty one had before
        bool noSyncCollection = false; // only a ctag and the members' ETags
    };

    explicit MemoryCalendar(const QString &href);
    MemoryCalendar(const QString &href, Quirks quirks);

    const QString &href() const { return m_href; }
    const Quirks &quirks() const { return m_quirks; }

    // CalendarServer.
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
    int requestCount() const override { return m_requests; }

    // What the phone, the test's own look and the test's events do, without counting requests.
    struct Object
    {
        QString etag;
        QByteArray data;
    };
    const QMap<QString, Object> &objects() const { return m_objects; }
    // The calendar gone (every call answers 404) or back, empty, as a new calendar.
    void drop();
    void makeAgain();
    bool exists() const { return m_exists; }
    // Every object deleted, as a user who empties the calendar.
    void empty();
    // The calendar as it was at an earlier state (a server restored from a backup): its objects
    // and ETags go back, and the tokens it gave since are unknown to it.
    struct Backup
    {
        QMap<QString, Object> objects;
        int incarnation = 0;
        int revision = 0;
    };
    Backup backup() const { return {m_objects, m_incarnation, m_revision}; }
    void restore(const Backup &backup);

    // What changed since `token` as the calendar's history has it: hrefs changed (or made) and
    // hrefs removed. Nothing when the token is unknown.
    struct Changes
    {
        QSet<QString> changed;
        QSet<QString> removed;
    };
    std::optional<Changes> changesSince(const QString &token) const;
    QString currentToken() const;

private:
    QString uidOf(const QByteArray &data) const;
    std::optional<QString> hrefOfUid(const QString &uid) const;
    QByteArray stored(const QByteArray &data);
    void changed(const QString &href);
    bool isMember(const QString &href) const;
    Subject subject(const QString &item = {}) const;

    QString m_href;
    Quirks m_quirks;
    bool m_exists = true;
    QMap<QString, Object> m_objects;
    int m_incarnation = 1;
    int m_incarnations = 1; // every number given, never one twice
    int m_revision = 0;
    int m_etags = 0;
    // The state at each token given out, for the reports from it.
    QMap<QString, QMap<QString, QString>> m_history;
    int m_requests = 0;
    mutable QHash<QString, QString> m_uids; // UID -> href (one that went is checked on use)
    mutable bool m_uidsStale = false;
};

} // namespace ModelTest
