// The client against real calendar servers: Radicale and Xandikos, each private to its test, and
// python3-caldav as the user's phone changing the calendar in between.
#include "caldavclient.h"
#include "davaddress.h"
#include "testserver.h"

#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace Core::Sync;

namespace {

// Builds one complete iCalendar object around a single event, with the CRLF line ends the format
// asks for, as UTF-8 bytes ready for a PUT. The time stamp, start and duration are fixed, so two
// results differ only in UID and SUMMARY and an update really changes nothing but the title.
// Neither value is escaped: pass text without commas, semicolons, backslashes or line breaks.
QByteArray event(const QString &uid, const QString &summary)
{
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Planwacht//tests//NL\r\n"
                          "BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20261201T120000Z\r\n"
                          "DTSTART:20270115T090000Z\r\nDURATION:PT1H\r\nSUMMARY:%2\r\n"
                          "END:VEVENT\r\nEND:VCALENDAR\r\n")
        .arg(uid, summary)
        .toUtf8();
}

// Sorted, because a server may list members in its own order while the tests compare with lists
// written in alphabetical order. Duplicates stay in, so a member reported twice makes the
// comparison fail.
QStringList hrefsOf(const QList<DavMember> &members)
{
    QStringList hrefs;
    for (const DavMember &member : members)
        hrefs.append(member.href);
    hrefs.sort();
    return hrefs;
}

// The server of one test, the calendar on it, and a client as anna.
class ServerTest : public ::testing::TestWithParam<const char *>
{
protected:
    // Runs before each test, so every test starts with its own server and nothing left by another.
    // A failed ASSERT here also keeps the test body from running. The display name is filled in by
    // hand rather than asked from the server; later tests look for this "Werk" in the messages of
    // refused requests.
    void SetUp() override
    {
        server = std::make_unique<TestServer>(QString::fromLatin1(GetParam()));
        ASSERT_EQ(server->error().toStdString(), "");
        calendar.href = server->value(QStringLiteral("calendar"));
        calendar.displayName = QStringLiteral("Werk");
    }

    // Each call makes a new client with its own connection and request count; only the server
    // behind it is shared. The defaults log in as anna at the server's own address, and a
    // non-empty path replaces just the path of that address, which is how discovery is started
    // from a principal or a calendar.
    std::unique_ptr<CalDavClient> client(const QString &user = QStringLiteral("anna"),
                                         const QString &password = QStringLiteral("annapw"),
                                         const QString &path = {})
    {
        QUrl url = server->url();
        // QUrl reads this path as decoded text, so a percent escape in it would be encoded a
        // second time.
        if (!path.isEmpty())
            url.setPath(path);
        return std::make_unique<CalDavClient>(
            CalDavClient::Account{url, user, password, server->value(QStringLiteral("ca"))});
    }

    QString href(const QString &name) const { return DavAddress::memberHref(calendar.href, name); }

    // The phone adds, edits or deletes an event; gives the href it used.
    QString phone(const QString &action, const QString &uid, const QString &summary = {})
    {
        QProcess process;
        // The script's standard output is its answer, so only its errors are passed on to the
        // test's own output, where a failure can be read.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString ca = server->value(QStringLiteral("ca"));
        // The arguments go by position: a dash holds the place of an absent CA file, and a delete
        // passes an empty summary.
        process.start(QStringLiteral(PLANWACHT_DEBIAN_PYTHON3),
                      {QStringLiteral(PLANWACHT_SYNC_TEST_DIR "/phone.py"),
                       server->url().toString(), QStringLiteral("anna"), QStringLiteral("annapw"),
                       calendar.href, ca.isEmpty() ? QStringLiteral("-") : ca, action, uid,
                       summary});
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that gives a QString. After a failure the test goes on with whatever
        // was printed. The call blocks until the script ends, so its change has been made before
        // the next sync asks for it.
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0);
        // The script prints the event's address with a line end; trimmed and reduced by
        // DavAddress, it can be compared directly with the hrefs of a sync report.
        return DavAddress::href(QUrl(QString::fromUtf8(process.readAllStandardOutput().trimmed())));
    }

    // Owned by the fixture, so it outlives the clients, which are locals of the test bodies.
    std::unique_ptr<TestServer> server;
    DavCalendar calendar;
};

// ---- What both servers must do alike

using BothServers = ServerTest;

// Discovery is started from three places. The first result serves as the measure for the others:
// its principal address is the second starting point, and home and number of calendars must then
// come out the same. From the calendar's own address just that one calendar may be found.
TEST_P(BothServers, DiscoveryFindsTheCalendarFromTheServerThePrincipalOrTheCalendarItself)
{
    const Discovery fromServer = client()->discover();
    ASSERT_TRUE(fromServer.ok()) << fromServer.message.toStdString();
    EXPECT_FALSE(fromServer.principalHref.isEmpty());
    EXPECT_FALSE(fromServer.homeHref.isEmpty());
    QStringList hrefs;
    for (const DavCalendar &found : fromServer.calendars) {
        hrefs.append(found.href);
        // Only the calendar of events can hold Planwacht's appointments.
        EXPECT_EQ(found.holdsEvents, found.href == calendar.href) << found.href.toStdString();
        if (found.href == calendar.href) {
            EXPECT_FALSE(found.syncToken.isEmpty());
        }
    }
    EXPECT_TRUE(hrefs.contains(calendar.href)) << hrefs.join(' ').toStdString();
    // The server's address alone leads to the principal through the well-known address.
    QFile log(server->value(QStringLiteral("log")));
    // The result alone would not show which way discovery went, so the server's own log is read
    // for the request.
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("/.well-known/caldav"));

    const Discovery fromPrincipal =
        client(QStringLiteral("anna"), QStringLiteral("annapw"), fromServer.principalHref)
            ->discover();
    ASSERT_TRUE(fromPrincipal.ok()) << fromPrincipal.message.toStdString();
    EXPECT_EQ(fromPrincipal.homeHref, fromServer.homeHref);
    EXPECT_EQ(fromPrincipal.calendars.size(), fromServer.calendars.size());

    const Discovery fromCalendar =
        client(QStringLiteral("anna"), QStringLiteral("annapw"), calendar.href)->discover();
    ASSERT_TRUE(fromCalendar.ok()) << fromCalendar.message.toStdString();
    ASSERT_EQ(fromCalendar.calendars.size(), 1);
    EXPECT_EQ(fromCalendar.calendars.first().href, calendar.href);
    EXPECT_TRUE(fromCalendar.calendars.first().holdsEvents);
}

// Follows one event through its ETags: the creation gives the first, the update a second, and from
// then on each write or delete under the first must be refused with the event left as it was. Only
// the second ETag can delete it.
TEST_P(BothServers, AnEventIsWrittenAndDeletedOnlyUnderTheEtagLastSeen)
{
    const auto dav = client();
    const QString ev = href(QStringLiteral("ev1.ics"));
    const WriteResult created = dav->putNew(calendar, ev, event("ev1", "Tandarts"));
    ASSERT_TRUE(created.ok()) << created.message.toStdString();
    // The quotes belong to the ETag and must be kept. A weak one would start with W/ and could
    // never satisfy If-Match, which compares strongly.
    ASSERT_TRUE(created.etag.startsWith('"')) << created.etag.toStdString();

    // If-None-Match: * keeps a second new event from replacing the first.
    const WriteResult again = dav->putNew(calendar, ev, event("ev1", "Kapper"));
    EXPECT_EQ(again.status, Status::PreconditionFailed);
    EXPECT_TRUE(again.message.contains("ev1.ics")) << again.message.toStdString();

    const WriteResult updated =
        dav->putUpdate(calendar, ev, event("ev1", "Tandarts (verzet)"), created.etag);
    ASSERT_TRUE(updated.ok()) << updated.message.toStdString();
    EXPECT_FALSE(updated.etag.isEmpty());
    EXPECT_NE(updated.etag, created.etag);

    // The ETag before the update is stale now: the server's version wins, nothing is written.
    const WriteResult stale = dav->putUpdate(calendar, ev, event("ev1", "Oud"), created.etag);
    EXPECT_EQ(stale.status, Status::PreconditionFailed);
    EXPECT_EQ(stale.httpStatus, 412);
    EXPECT_TRUE(stale.message.contains("Werk")) << stale.message.toStdString();
    // The refused status does not prove that nothing was written, so the event is fetched: it must
    // still hold the updated title and the updated ETag.
    const EventFetch fetched = dav->get(calendar, ev);
    ASSERT_TRUE(fetched.ok()) << fetched.message.toStdString();
    EXPECT_TRUE(fetched.event.data.contains("Tandarts (verzet)"));
    EXPECT_EQ(fetched.event.etag, updated.etag);

    EXPECT_EQ(dav->remove(calendar, ev, created.etag).status, Status::PreconditionFailed);
    EXPECT_TRUE(dav->get(calendar, ev).ok());
    const Outcome removed = dav->remove(calendar, ev, updated.etag);
    EXPECT_TRUE(removed.ok()) << removed.message.toStdString();
    // A vanished event shows itself in two ways: delete and get answer NotFound, while the update
    // below answers PreconditionFailed, since If-Match cannot hold for something that does not
    // exist. Code that handles a lost event has to expect both.
    EXPECT_EQ(dav->remove(calendar, ev, updated.etag).status, Status::NotFound);
    EXPECT_EQ(dav->get(calendar, ev).status, Status::NotFound);
    // An update of what is gone does not make it again.
    EXPECT_EQ(dav->putUpdate(calendar, ev, event("ev1", "Terug"), updated.etag).status,
              Status::PreconditionFailed);
}

// The name b.ics is free, so the If-None-Match condition is met and the refusal comes from the
// UID, which may occur once in a calendar. It must therefore arrive as Conflict and not as
// PreconditionFailed, and name the event that was refused.
TEST_P(BothServers, TheSameUidUnderAnotherNameIsAConflict)
{
    const auto dav = client();
    ASSERT_TRUE(dav->putNew(calendar, href("a.ics"), event("same-uid", "Eerste")).ok());
    const WriteResult second = dav->putNew(calendar, href("b.ics"), event("same-uid", "Tweede"));
    EXPECT_EQ(second.status, Status::Conflict) << second.message.toStdString();
    EXPECT_TRUE(second.message.contains("b.ics")) << second.message.toStdString();
}

TEST_P(BothServers, SyncCollectionGivesAllFirstThenOnlyTheChangesAndNothingInOneRequest)
{
    const auto dav = client();
    const WriteResult a = dav->putNew(calendar, href("a.ics"), event("a", "A"));
    const WriteResult b = dav->putNew(calendar, href("b.ics"), event("b", "B"));
    ASSERT_TRUE(a.ok() && b.ok());

    // An empty token asks for the whole calendar; the token in the answer is the starting point
    // for the next report.
    const SyncReport first = dav->syncCollection(calendar, {});
    ASSERT_TRUE(first.ok()) << first.message.toStdString();
    EXPECT_EQ(hrefsOf(first.changed), QStringList({href("a.ics"), href("b.ics")}));
    EXPECT_TRUE(first.removed.isEmpty());
    ASSERT_FALSE(first.syncToken.isEmpty());
    // The report must give the same ETags as the writes did, so that a program can recognise its
    // own writes in it.
    for (const DavMember &member : first.changed)
        EXPECT_EQ(member.etag, member.href == href("a.ics") ? a.etag : b.etag);

    // One change of each kind after the first token: c is new, a is updated, b is deleted. The
    // next report must hold a and c as changed, with their newest ETags, and b only as removed.
    const WriteResult c = dav->putNew(calendar, href("c.ics"), event("c", "C"));
    const WriteResult a2 = dav->putUpdate(calendar, href("a.ics"), event("a", "A2"), a.etag);
    ASSERT_TRUE(c.ok() && a2.ok());
    ASSERT_TRUE(dav->remove(calendar, href("b.ics"), b.etag).ok());

    const SyncReport next = dav->syncCollection(calendar, first.syncToken);
    ASSERT_TRUE(next.ok()) << next.message.toStdString();
    EXPECT_EQ(hrefsOf(next.changed), QStringList({href("a.ics"), href("c.ics")}));
    for (const DavMember &member : next.changed)
        EXPECT_EQ(member.etag, member.href == href("a.ics") ? a2.etag : c.etag);
    EXPECT_EQ(next.removed, QStringList({href("b.ics")}));
    EXPECT_NE(next.syncToken, first.syncToken);

    // The connection has already carried the earlier requests, so the count is taken as a
    // difference. One request for an unchanged calendar means that no follow-up is made when there
    // is nothing to fetch.
    const int before = dav->connection().requestCount();
    const SyncReport nothing = dav->syncCollection(calendar, next.syncToken);
    ASSERT_TRUE(nothing.ok()) << nothing.message.toStdString();
    EXPECT_TRUE(nothing.changed.isEmpty());
    EXPECT_TRUE(nothing.removed.isEmpty());
    EXPECT_EQ(dav->connection().requestCount() - before, 1);
}

// The other way to find changes: the ctag tells that something in the calendar changed, and
// comparing the ETags tells which event it was. After the update of b the ctag must differ, b must
// carry its new ETag and a its old one.
TEST_P(BothServers, CtagAndEtagsShowAChangeWhereSyncCollectionIsNotUsed)
{
    const auto dav = client();
    const WriteResult a = dav->putNew(calendar, href("a.ics"), event("a", "A"));
    const WriteResult b = dav->putNew(calendar, href("b.ics"), event("b", "B"));
    ASSERT_TRUE(a.ok() && b.ok());
    const CollectionState before = dav->state(calendar);
    ASSERT_TRUE(before.ok()) << before.message.toStdString();
    ASSERT_FALSE(before.ctag.isEmpty());

    const MemberList members = dav->etags(calendar);
    ASSERT_TRUE(members.ok()) << members.message.toStdString();
    EXPECT_EQ(hrefsOf(members.members), QStringList({href("a.ics"), href("b.ics")}));
    for (const DavMember &member : members.members)
        EXPECT_EQ(member.etag, member.href == href("a.ics") ? a.etag : b.etag);

    const WriteResult b2 = dav->putUpdate(calendar, href("b.ics"), event("b", "B2"), b.etag);
    ASSERT_TRUE(b2.ok());
    const CollectionState after = dav->state(calendar);
    EXPECT_NE(after.ctag, before.ctag);
    for (const DavMember &member : dav->etags(calendar).members)
        EXPECT_EQ(member.etag, member.href == href("a.ics") ? a.etag : b2.etag);
}

TEST_P(BothServers, MultigetFetchesTheEventsAndNamesTheOnesThatAreGone)
{
    const auto dav = client();
    QStringList hrefs;
    for (int i = 0; i < 3; ++i) {
        const QString uid = QStringLiteral("multi-%1").arg(i);
        hrefs.append(href(uid + QStringLiteral(".ics")));
        ASSERT_TRUE(dav->putNew(calendar, hrefs.last(), event(uid, "Afspraak " + uid)).ok());
    }
    const QString gone = href(QStringLiteral("gone.ics"));
    // Four hrefs are asked for and three exist; the absent one must not make the whole fetch fail.
    const EventList fetched = dav->multiget(calendar, hrefs + QStringList{gone});
    ASSERT_TRUE(fetched.ok()) << fetched.message.toStdString();
    ASSERT_EQ(fetched.events.size(), 3);
    for (const DavEvent &e : fetched.events) {
        EXPECT_TRUE(hrefs.contains(e.href));
        // Taking the four characters of ".ics" off gives the UID back, so multi-1.ics must hold
        // UID:multi-1. This catches data joined to the wrong href.
        const QString uid = DavAddress::itemName(e.href).chopped(4);
        EXPECT_TRUE(e.data.contains(("UID:" + uid).toUtf8())) << e.data.toStdString();
        EXPECT_EQ(e.etag, dav->get(calendar, e.href).event.etag);
    }
    // Servers may report an absent event differently, so either list will do, as long as the event
    // is named and not silently dropped.
    EXPECT_TRUE(fetched.missing.contains(gone) || fetched.skipped.join(' ').contains("gone.ics"));
}

TEST_P(BothServers, WhatThePhoneChangesComesInTheNextSync)
{
    const auto dav = client();
    // The calendar is still empty here; this report is made for its token, from which the phone's
    // first change is counted.
    const SyncReport start = dav->syncCollection(calendar, {});
    ASSERT_TRUE(start.ok()) << start.message.toStdString();

    const QString added =
        phone(QStringLiteral("add"), QStringLiteral("phone-1"), QStringLiteral("Ontbijt"));
    const SyncReport afterAdd = dav->syncCollection(calendar, start.syncToken);
    ASSERT_TRUE(afterAdd.ok()) << afterAdd.message.toStdString();
    // ASSERT, because first() below may not be called on an empty list.
    ASSERT_EQ(hrefsOf(afterAdd.changed), QStringList({added}));
    const EventList fetched = dav->multiget(calendar, {added});
    ASSERT_EQ(fetched.events.size(), 1);
    EXPECT_TRUE(fetched.events.first().data.contains("Ontbijt"));
    EXPECT_EQ(fetched.events.first().etag, afterAdd.changed.first().etag);

    phone(QStringLiteral("edit"), QStringLiteral("phone-1"), QStringLiteral("Ontbijt om negen"));
    const SyncReport afterEdit = dav->syncCollection(calendar, afterAdd.syncToken);
    ASSERT_EQ(hrefsOf(afterEdit.changed), QStringList({added}));
    EXPECT_NE(afterEdit.changed.first().etag, afterAdd.changed.first().etag);
    // The sync's write under the ETag from before the phone's edit does not overwrite it.
    EXPECT_EQ(dav->putUpdate(calendar, added, event("phone-1", "Van Planwacht"),
                             afterAdd.changed.first().etag)
                  .status,
              Status::PreconditionFailed);

    // Each sync continues from the token of the one before it, so this report covers the deletion
    // and not the earlier add and edit.
    phone(QStringLiteral("delete"), QStringLiteral("phone-1"));
    const SyncReport afterDelete = dav->syncCollection(calendar, afterEdit.syncToken);
    EXPECT_TRUE(afterDelete.changed.isEmpty());
    EXPECT_EQ(afterDelete.removed, QStringList({added}));
}

// Each value reaches the fixture through GetParam and picks the server to start, so every
// BothServers test runs once per server. The aliases of ServerTest give the suites separate names,
// which lets each have its own list of servers.
INSTANTIATE_TEST_SUITE_P(Servers, BothServers, ::testing::Values("radicale", "xandikos"));

// ---- Radicale: users, passwords and rights (Xandikos serves one user without a password)

using Radicale = ServerTest;

// The token has the form of Radicale's own but was never given out. HTTP 403 is also the usual
// answer to missing rights, so the client must tell the two apart: Forbidden would be final, while
// TokenInvalid is cured by a sync with an empty token, as the last line shows.
TEST_P(Radicale, AnUnknownSyncTokenAsksForAFreshStart)
{
    const auto dav = client();
    const SyncReport report =
        dav->syncCollection(calendar, QStringLiteral("http://radicale.org/ns/sync/0000"));
    EXPECT_EQ(report.status, Status::TokenInvalid) << report.message.toStdString();
    EXPECT_EQ(report.httpStatus, 403);
    EXPECT_TRUE(report.message.contains("Werk")) << report.message.toStdString();
    EXPECT_TRUE(dav->syncCollection(calendar, {}).ok());
}

TEST_P(Radicale, AWrongPasswordIsRefusedAndTheMessageHoldsNoPassword)
{
    // Distinctive enough that finding it in a message can only mean that the password was put
    // there.
    const QString password = QStringLiteral("verkeerd-Wachtwoord-42");
    const auto dav = client(QStringLiteral("anna"), password);
    const Discovery found = dav->discover();
    EXPECT_EQ(found.status, Status::Unauthorised);
    EXPECT_EQ(found.httpStatus, 401);
    EXPECT_FALSE(found.message.contains(password));
    EXPECT_EQ(dav->state(calendar).status, Status::Unauthorised);
    EXPECT_EQ(dav->putNew(calendar, href("x.ics"), event("x", "X")).status, Status::Unauthorised);
}

TEST_P(Radicale, AnotherUsersCalendarIsForbiddenAndAnUnknownOneNotFoundBothByName)
{
    // The user ben logs in with his own password, so the refusal concerns his rights to the
    // calendar, Forbidden, and not his login, Unauthorised.
    const CollectionState forbidden =
        client(QStringLiteral("ben"), QStringLiteral("benpw"))->state(calendar);
    EXPECT_EQ(forbidden.status, Status::Forbidden);
    EXPECT_TRUE(forbidden.message.contains("'Werk'")) << forbidden.message.toStdString();

    // The server knows no such calendar and cannot supply a name, so the 'Hobby' in the message
    // can come only from this value.
    const DavCalendar unknown{
        QStringLiteral("/anna/bestaatniet/"), QStringLiteral("Hobby"), true, {}, {}};
    const SyncReport missing = client()->syncCollection(unknown, {});
    EXPECT_EQ(missing.status, Status::NotFound);
    EXPECT_TRUE(missing.message.contains("'Hobby'")) << missing.message.toStdString();
}

TEST_P(Radicale, BasicAuthenticationGoesWithTheFirstRequest)
{
    // Radicale answers nothing without credentials, so a second request would show a 401
    // round trip first.
    const auto dav = client();
    ASSERT_TRUE(dav->state(calendar).ok());
    EXPECT_EQ(dav->connection().requestCount(), 1);
}

TEST_P(Radicale, TheClientWorksInAWorkerThreadAsTheSyncRunsIt)
{
    Discovery found;
    SyncReport report;
    // The client is created, used and destroyed inside the worker. The main thread blocks in wait
    // meanwhile and handles no events, so the client cannot lean on the main event loop. The two
    // results are captured by reference and read only after wait has reported the thread's end.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        const auto dav = client();
        found = dav->discover();
        report = dav->syncCollection(calendar, {});
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(60000));
    EXPECT_TRUE(found.ok()) << found.message.toStdString();
    EXPECT_TRUE(report.ok()) << report.message.toStdString();
    EXPECT_FALSE(report.syncToken.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Plain, Radicale, ::testing::Values("radicale"));
// The same tests again over an encrypted connection, for which client() hands over the server's CA
// value. The prefixes Plain and Tls keep the two runs apart in the test names.
INSTANTIATE_TEST_SUITE_P(Tls, Radicale, ::testing::Values("radicale-tls"));

} // namespace
