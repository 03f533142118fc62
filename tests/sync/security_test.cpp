// What keeps the password and the program safe from a server or an address: the certificate
// check, the addresses the sync refuses, redirects, answers too slow or too large, broken ones,
// and what a busy, full or read-only server answers.
#include "caldavclient.h"
#include "davaddress.h"
#include "testserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace Core::Sync;

namespace {

const QString Password = QStringLiteral("Geheim-Wachtwoord-7");

std::unique_ptr<CalDavClient> clientFor(const QUrl &url, const QString &caFile = {},
                                        const QString &password = Password)
{
    return std::make_unique<CalDavClient>(
        CalDavClient::Account{url, QStringLiteral("anna"), password, caFile});
}

QUrl at(const TestServer &server, const QString &path)
{
    QUrl url = server.url();
    url.setPath(path);
    return url;
}

DavCalendar calendarAt(const QString &path)
{
    return {path, QStringLiteral("Werk"), true, {}, {}};
}

// The requests the fake server received: "listener method path auth", auth being "basic" when
// the Authorization header was there.
QStringList requestsTo(const TestServer &server)
{
    QFile log(server.value(QStringLiteral("log")));
    EXPECT_TRUE(log.open(QIODevice::ReadOnly));
    QStringList requests;
    for (const QByteArray &line : log.readAll().split('\n')) {
        const QJsonObject request = QJsonDocument::fromJson(line).object();
        if (request.isEmpty())
            continue;
        const QString auth = request.value(QStringLiteral("authorization")).toString();
        requests.append(
            request.value(QStringLiteral("listener")).toString() + QLatin1Char(' ') +
            request.value(QStringLiteral("method")).toString() + QLatin1Char(' ') +
            request.value(QStringLiteral("path")).toString() +
            (auth.startsWith(QLatin1String("Basic ")) ? QStringLiteral(" basic") : QString()));
    }
    return requests;
}

TEST(Certificates, AnUntrustedServerStopsTheSyncUntilItsCertificateIsChosen)
{
    TestServer server(QStringLiteral("radicale-tls"));
    ASSERT_EQ(server.error().toStdString(), "");
    const DavCalendar werk = calendarAt(server.value(QStringLiteral("calendar")));

    const auto untrusted = clientFor(server.url());
    const CollectionState refused = untrusted->state(werk);
    EXPECT_EQ(refused.status, Status::Certificate);
    EXPECT_TRUE(refused.message.contains(QLatin1String("niet uitgegeven door een instantie")))
        << refused.message.toStdString();
    EXPECT_TRUE(refused.message.contains(QLatin1String("127.0.0.1")))
        << refused.message.toStdString();
    // The handshake failed before any request: the server logged none.
    QFile log(server.value(QStringLiteral("log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_FALSE(log.readAll().contains("PROPFIND"));

    const auto trusted =
        clientFor(server.url(), server.value(QStringLiteral("ca")), QStringLiteral("annapw"));
    const CollectionState state = trusted->state(werk);
    EXPECT_TRUE(state.ok()) << state.message.toStdString();
}

TEST(Certificates, ACertificateForAnotherNameIsRefusedEvenWhenChosen)
{
    TestServer server(QStringLiteral("radicale-tls-nosan"));
    ASSERT_EQ(server.error().toStdString(), "");
    const QString nosan = server.value(QStringLiteral("dir")) + QStringLiteral("/nosan.pem");
    const CollectionState state =
        clientFor(server.url(), nosan)->state(calendarAt(server.value(QStringLiteral("calendar"))));
    EXPECT_EQ(state.status, Status::Certificate);
    EXPECT_TRUE(state.message.contains(QLatin1String("andere servernaam")))
        << state.message.toStdString();
}

TEST(Certificates, AChosenFileWithoutACertificateSendsNothing)
{
    QTemporaryDir dir;
    const QString notACertificate = dir.filePath(QStringLiteral("server.pem"));
    QFile file(notACertificate);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("-----BEGIN CERTIFICATE-----\nnonsense\n-----END CERTIFICATE-----\n");
    file.close();
    for (const QString &path : {notACertificate, dir.filePath(QStringLiteral("missing.pem"))}) {
        const auto dav = clientFor(QUrl(QStringLiteral("https://127.0.0.1:1/")), path);
        const Discovery found = dav->discover();
        EXPECT_EQ(found.status, Status::Certificate);
        EXPECT_TRUE(found.message.contains(path)) << found.message.toStdString();
        EXPECT_EQ(dav->connection().requestCount(), 0);
    }
}

// An address typed without its scheme is an https address, also one of this computer; the rest
// stays as typed, which the settings keep.
TEST(Addresses, AnAddressWithoutASchemeIsHttpsAlsoOnThisComputer)
{
    const struct
    {
        const char *typed;
        const char *address;
    } cases[] = {
        {"agenda.voorbeeld.nl/dav/anna/werk/", "https://agenda.voorbeeld.nl/dav/anna/werk/"},
        {" 127.0.0.1:5232/anna/werk/ ", "https://127.0.0.1:5232/anna/werk/"},
        {"localhost:5232", "https://localhost:5232"},
        {"[::1]:5232/", "https://[::1]:5232/"},
        {"http://127.0.0.1:5232/", "http://127.0.0.1:5232/"},
        {"https://Agenda.Voorbeeld.nl/Dav/", "https://Agenda.Voorbeeld.nl/Dav/"},
        {"", ""},
    };
    for (const auto &c : cases) {
        const QString address = DavAddress::typed(QString::fromLatin1(c.typed));
        EXPECT_EQ(address, QString::fromLatin1(c.address)) << c.typed;
        if (!address.isEmpty())
            EXPECT_EQ(DavAddress::refusal(QUrl(address)), QString()) << c.typed;
    }
}

struct RefusedAddress
{
    const char *address;
    const char *messagePart;
};

TEST(Addresses, TheSyncSendsNothingToAnAddressItRefuses)
{
    const RefusedAddress cases[] = {
        {"https://anna:Geheim-Wachtwoord-7@127.0.0.1:1/", "gebruikersnaam of wachtwoord"},
        {"https://anna@127.0.0.1:1/", "gebruikersnaam of wachtwoord"},
        {"http://192.0.2.1/anna/werk/", "alleen met een server op deze computer"},
        {"ftp://127.0.0.1/", "geen https-adres"},
        {"127.0.0.1", "geen geldig adres"},
    };
    for (const RefusedAddress &c : cases) {
        const auto dav = clientFor(QUrl(QString::fromLatin1(c.address)));
        for (const Outcome &outcome :
             {Outcome(dav->discover()), Outcome(dav->state(calendarAt(QStringLiteral("/x/")))),
              dav->remove(calendarAt(QStringLiteral("/x/")), QStringLiteral("/x/a.ics"),
                          QStringLiteral("\"e\""))}) {
            EXPECT_EQ(outcome.status, Status::RefusedAddress) << c.address;
            EXPECT_TRUE(outcome.message.contains(QLatin1String(c.messagePart)))
                << c.address << ": " << outcome.message.toStdString();
            EXPECT_FALSE(outcome.message.contains(Password)) << c.address;
        }
        EXPECT_EQ(dav->connection().requestCount(), 0) << c.address;
    }
}

TEST(Redirects, CredentialsGoOnlyToTheConfiguredServer)
{
    TestServer server(QStringLiteral("fake"));
    ASSERT_EQ(server.error().toStdString(), "");
    const auto dav = clientFor(at(server, QStringLiteral("/to-other/")));
    const Discovery found = dav->discover();
    EXPECT_EQ(found.status, Status::RefusedAddress);
    EXPECT_TRUE(found.message.contains(QLatin1String("andere server")))
        << found.message.toStdString();
    EXPECT_TRUE(found.message.contains(server.value(QStringLiteral("other")).mid(7).chopped(1)))
        << found.message.toStdString();
    // Basic authentication went up front to the configured server, and nothing at all to the
    // other one.
    EXPECT_EQ(requestsTo(server), QStringList({"main PROPFIND /to-other/ basic"}));
}

TEST(Redirects, FromHttpsToHttpIsRefused)
{
    TestServer server(QStringLiteral("fake-tls"));
    ASSERT_EQ(server.error().toStdString(), "");
    const auto dav =
        clientFor(at(server, QStringLiteral("/to-http/")), server.value(QStringLiteral("ca")));
    const Discovery found = dav->discover();
    EXPECT_EQ(found.status, Status::RefusedAddress);
    EXPECT_TRUE(found.message.contains(QLatin1String("zonder versleuteling")))
        << found.message.toStdString();
    EXPECT_EQ(requestsTo(server), QStringList({"main PROPFIND /to-http/ basic"}));
}

TEST(Redirects, ALoopEndsAfterAFewRounds)
{
    TestServer server(QStringLiteral("fake"));
    ASSERT_EQ(server.error().toStdString(), "");
    const auto dav = clientFor(server.url());
    const CollectionState state = dav->state(calendarAt(QStringLiteral("/loop/")));
    EXPECT_EQ(state.status, Status::BadAnswer);
    EXPECT_TRUE(state.message.contains(QLatin1String("doorverwijzingen")))
        << state.message.toStdString();
    EXPECT_EQ(dav->connection().requestCount(), 1 + DavConnection::MaxRedirects);
}

TEST(Answers, AnEndlessAnswerStopsAtTheSizeLimitWhileItIsRead)
{
    TestServer server(QStringLiteral("fake"));
    ASSERT_EQ(server.error().toStdString(), "");
    // The default limit of 20 MB; read to the end first, this answer would never end.
    for (const char *path : {"/endless/", "/announced/"}) {
        const auto dav = clientFor(server.url());
        const SyncReport report = dav->syncCollection(calendarAt(QLatin1String(path)), {});
        EXPECT_EQ(report.status, Status::TooLarge) << path;
        EXPECT_TRUE(report.message.contains(QLatin1String("groter dan 20 MB")))
            << report.message.toStdString();
    }
}

TEST(Answers, ASlowServerTimesOut)
{
    TestServer server(QStringLiteral("fake"));
    ASSERT_EQ(server.error().toStdString(), "");
    const auto dav = clientFor(server.url());
    dav->connection().setTimeout(300);
    const CollectionState state = dav->state(calendarAt(QStringLiteral("/slow/")));
    EXPECT_EQ(state.status, Status::Timeout);
    EXPECT_TRUE(state.message.contains(QLatin1String("0,3 seconden")) ||
                state.message.contains(QLatin1String("0.3 seconden")))
        << state.message.toStdString();
}

TEST(Answers, BrokenXmlIsABadAnswerWithItsReason)
{
    TestServer server(QStringLiteral("fake"));
    ASSERT_EQ(server.error().toStdString(), "");
    const auto dav = clientFor(server.url());
    const DavCalendar broken = calendarAt(QStringLiteral("/bad-xml/"));
    for (const Outcome &outcome :
         {Outcome(dav->state(broken)), Outcome(dav->syncCollection(broken, {})),
          Outcome(dav->etags(broken)), Outcome(dav->multiget(broken, {QStringLiteral("/x")}))}) {
        EXPECT_EQ(outcome.status, Status::BadAnswer);
        EXPECT_TRUE(outcome.message.contains(QLatin1String("geen leesbare XML")))
            << outcome.message.toStdString();
    }
}

TEST(Answers, NoServerListeningIsANetworkFailure)
{
    QUrl url;
    {
        TestServer server(QStringLiteral("fake"));
        ASSERT_EQ(server.error().toStdString(), "");
        url = server.url();
    }
    const Discovery found = clientFor(url)->discover();
    EXPECT_EQ(found.status, Status::Network);
    EXPECT_TRUE(found.message.contains(QLatin1String("weigert de verbinding")))
        << found.message.toStdString();
}

// ---- Answers real servers seldom give, which the client must still read right

TEST(Answers, AWriteWithoutAStrongEtagAsksTheServerForIt)
{
    TestServer server(QStringLiteral("fake"));
    ASSERT_EQ(server.error().toStdString(), "");
    const auto dav = clientFor(server.url());
    for (const char *href : {"/no-etag/a.ics", "/no-etag/weak.ics"}) {
        const WriteResult written =
            dav->putNew(calendarAt(QStringLiteral("/no-etag/")), QLatin1String(href), "x");
        EXPECT_TRUE(written.ok()) << written.message.toStdString();
        EXPECT_EQ(written.etag.toStdString(), "\"asked\"") << href;
    }
    EXPECT_EQ(
        requestsTo(server),
        QStringList({"main PUT /no-etag/a.ics basic", "main PROPFIND /no-etag/a.ics basic",
                     "main PUT /no-etag/weak.ics basic", "main PROPFIND /no-etag/weak.ics basic"}));
}

TEST(Answers, ASyncReportInPartsIsAskedForUntilItIsWhole)
{
    TestServer server(QStringLiteral("fake"));
    ASSERT_EQ(server.error().toStdString(), "");
    const auto dav = clientFor(server.url());
    const SyncReport report = dav->syncCollection(calendarAt(QStringLiteral("/paged/")), {});
    ASSERT_TRUE(report.ok()) << report.message.toStdString();
    // b.ics changed in the first part and went in the second.
    ASSERT_EQ(report.changed.size(), 2);
    EXPECT_EQ(report.changed[0].href.toStdString(), "/paged/a.ics");
    EXPECT_EQ(report.changed[1].href.toStdString(), "/paged/c.ics");
    EXPECT_EQ(report.changed[1].etag.toStdString(), "\"c1\"");
    EXPECT_EQ(report.removed, QStringList({QStringLiteral("/paged/b.ics")}));
    EXPECT_EQ(report.syncToken.toStdString(), "page-2");
    EXPECT_EQ(dav->connection().requestCount(), 2);
}

TEST(Answers, EventsTooLargeTogetherAreFetchedInSmallerParts)
{
    TestServer server(QStringLiteral("fake"));
    ASSERT_EQ(server.error().toStdString(), "");
    const auto dav = clientFor(server.url());
    dav->connection().setMaxAnswerBytes(1000000); // two events at most
    const QStringList hrefs = {"/big-events/1.ics", "/big-events/2.ics", "/big-events/3.ics",
                               "/big-events/4.ics", "/big-events/5.ics"};
    const EventList events = dav->multiget(calendarAt(QStringLiteral("/big-events/")), hrefs);
    ASSERT_TRUE(events.ok()) << events.message.toStdString();
    QStringList fetched;
    for (const DavEvent &event : events.events) {
        fetched.append(event.href);
        EXPECT_EQ(event.data.size(), 400038); // XML reads each CR LF as LF
    }
    EXPECT_EQ(fetched, hrefs);
    EXPECT_TRUE(events.skipped.isEmpty()) << events.skipped.join(' ').toStdString();

    // One event larger than the limit is left out with its name; the others come.
    dav->connection().setMaxAnswerBytes(300000);
    const EventList tooLarge = dav->multiget(calendarAt(QStringLiteral("/big-events/")),
                                             {QStringLiteral("/big-events/1.ics")});
    EXPECT_TRUE(tooLarge.ok());
    EXPECT_TRUE(tooLarge.events.isEmpty());
    ASSERT_EQ(tooLarge.skipped.size(), 1);
    EXPECT_TRUE(tooLarge.skipped.first().contains(QLatin1String("1.ics")));
}

// ---- A server that is busy, full or read-only

TEST(Answers, RetryAfterIsReadInSecondsOrAsADateOnTheServersClock)
{
    // Local time in the Netherlands, where 02:30 on 29 March 2026 does not exist: the dates
    // are UTC all the same.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Amsterdam");
    constexpr qint64 Saturated = std::numeric_limits<qint64>::max();
    const struct
    {
        const char *value;
        const char *date; // the answer's Date
        qint64 seconds;
    } cases[] = {
        {"5", "", 5},
        {" 120 ", "", 120},
        {"0", "", 0},
        {"99999999999999999999", "", Saturated},
        {"", "", -1},
        {"straks", "", -1},
        {"-5", "", -1},
        {"1.5", "", -1},
        {"Sun, 06 Nov 1994 08:50:37 GMT", "Sun, 06 Nov 1994 08:49:37 GMT", 60},
        {"Sunday, 06-Nov-94 08:51:37 GMT", "Sun, 06 Nov 1994 08:49:37 GMT", 120},
        {"Sun Nov  6 08:49:47 1994", "Sun, 06 Nov 1994 08:49:37 GMT", 10},
        {"Sunday, 29-Mar-26 02:31:00 GMT", "Sun, 29 Mar 2026 02:30:00 GMT", 60},
        {"Sun, 29 Mar 2026 02:30:00 GMT", "Sun, 29 Mar 2026 01:30:00 GMT", 3600},
        // A date past, on the server's clock or (without a Date) this computer's.
        {"Sun, 06 Nov 1994 08:49:37 GMT", "Sun, 06 Nov 1994 09:49:37 GMT", 0},
        {"Sun, 06 Nov 1994 08:49:37 GMT", "", 0},
        {"Sun, 06 Nov 1994 08:49:37 GMT", "gisteren", 0},
        {"Sun, 06 Nov 1994 25:49:37 GMT", "Sun, 06 Nov 1994 08:49:37 GMT", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DavConnection::retryAfterSeconds(c.value, c.date), c.seconds)
            << c.value << " / " << c.date;
    // Far ahead, counted from now.
    EXPECT_GT(DavConnection::retryAfterSeconds("Thu, 01 Jan 2199 00:00:00 GMT", ""),
              DavConnection::MaxRetryAfterSeconds);
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
}

enum class Call { State, Get, PutNew, PutUpdate, Remove };
const char *const CallNames[] = {"state", "get", "putNew", "putUpdate", "remove"};

Outcome callAt(CalDavClient &dav, Call call, const QString &path)
{
    const DavCalendar werk = calendarAt(path);
    const QString item = path + QStringLiteral("a.ics");
    switch (call) {
    case Call::State:
        return dav.state(werk);
    case Call::Get:
        return dav.get(werk, item);
    case Call::PutNew:
        return dav.putNew(werk, item, "x");
    case Call::PutUpdate:
        return dav.putUpdate(werk, item, "x", QStringLiteral("\"e\""));
    case Call::Remove:
        return dav.remove(werk, item, QStringLiteral("\"e\""));
    }
    return {};
}

struct Refusal
{
    // /answer/STATUS/TIMES/RETRY/ of the fake server: STATUS to the first TIMES requests, then
    // an ordinary answer; RETRY is the Retry-After ("-" none, "dN" a date N seconds on).
    const char *path;
    Call call;
    Status status;
    int requests; // sent, tries after a Retry-After included
    bool slowDown;
    const char *messagePart; // for a failure
};

TEST(Answers, ABusyFullOrReadOnlyServerIsWaitedForOrNamedAsSuch)
{
    TestServer server(QStringLiteral("fake"));
    ASSERT_EQ(server.error().toStdString(), "");
    const QString name = QStringLiteral("127.0.0.1:%1").arg(server.url().port());
    const int allTries = 1 + DavConnection::MaxRetries;
    const Refusal cases[] = {
        // Busy for a moment: waited for, asked again, and through.
        {"/answer/503/1/1/", Call::State, Status::Ok, 2, true, ""},
        {"/answer/503/1/d1/", Call::PutUpdate, Status::Ok, 2, true, ""},
        {"/answer/429/2/0/", Call::PutNew, Status::Ok, 3, true, ""},
        // Busy for longer than the sync waits, or busy without saying for how long.
        {"/answer/503/99/0/", Call::State, Status::Network, allTries, true,
         "tijdelijk niet beschikbaar"},
        {"/answer/503/99/3600/", Call::Remove, Status::Network, 1, true,
         "tijdelijk niet beschikbaar"},
        {"/answer/429/99/d3600/", Call::Get, Status::Network, 1, true, "te veel verzoeken"},
        {"/answer/429/99/99999999999999999999/", Call::State, Status::Network, 1, true,
         "te veel verzoeken"},
        {"/answer/429/99/-/", Call::PutNew, Status::Network, 1, true,
         "krijgt te veel verzoeken; de synchronisatie probeert het later opnieuw"},
        {"/answer/503/99/straks/", Call::State, Status::Network, 1, true,
         "tijdelijk niet beschikbaar"},
        // Another failure of the server's own is not asked again, whatever it says.
        {"/answer/500/99/0/", Call::State, Status::Network, 1, false, "meldt een storing"},
        // Full: every write says so, with the calendar.
        {"/answer/507/99/-/", Call::PutNew, Status::Quota, 1, false,
         "De agenda 'Werk' op de server %1 is vol"},
        {"/answer/507/99/-/", Call::PutUpdate, Status::Quota, 1, false,
         "wacht tot er weer ruimte is"},
        {"/answer/507/99/-/", Call::Remove, Status::Quota, 1, false, "is vol"},
        // Read-only: a write is refused as a change, a read as no access at all.
        {"/answer/403/99/-/", Call::PutNew, Status::Forbidden, 1, false,
         "De agenda 'Werk' op de server %1 staat niet toe dat er iets in wordt gewijzigd (alleen "
         "lezen)."},
        {"/answer/403/99/-/", Call::PutUpdate, Status::Forbidden, 1, false, "(alleen lezen)"},
        {"/answer/403/99/-/", Call::Remove, Status::Forbidden, 1, false, "(alleen lezen)"},
        {"/answer/403/99/-/", Call::State, Status::Forbidden, 1, false,
         "De server %1 geeft je geen toegang tot de agenda 'Werk'."},
        {"/answer/403/99/-/", Call::Get, Status::Forbidden, 1, false,
         "geeft je geen toegang tot het item"},
    };
    int number = 0;
    for (const Refusal &c : cases) {
        // A folder of its own per case, so each counts its own requests.
        const QString path = QLatin1String(c.path) + QStringLiteral("%1/").arg(++number);
        const std::string what = CallNames[int(c.call)] + (' ' + path.toStdString());
        const auto dav = clientFor(server.url());
        QElapsedTimer clock;
        clock.start();
        const Outcome outcome = callAt(*dav, c.call, path);
        // Whatever a server asks, the sync never sits out the longest wait it would keep.
        EXPECT_LT(clock.elapsed(), DavConnection::MaxRetryAfterSeconds * 1000 / 2) << what;
        EXPECT_EQ(outcome.status, c.status) << what << ": " << outcome.message.toStdString();
        EXPECT_EQ(outcome.slowDown, c.slowDown) << what;
        EXPECT_EQ(dav->connection().requestCount(), c.requests) << what;
        EXPECT_EQ(requestsTo(server).filter(path).size(), c.requests) << what;
        if (c.status == Status::Ok) {
            EXPECT_TRUE(outcome.message.isEmpty()) << what;
            continue;
        }
        const QString part = QString::fromUtf8(c.messagePart).replace(QLatin1String("%1"), name);
        EXPECT_TRUE(outcome.message.contains(part))
            << what << ": " << outcome.message.toStdString();
        EXPECT_TRUE(outcome.message.contains(name)) << what;
        if (c.call == Call::State || c.call == Call::Get) {
            EXPECT_FALSE(outcome.message.contains(QLatin1String("alleen lezen"))) << what;
        }
    }
}

TEST(Answers, AWaitForABusyServerEndsWhenTheThreadIsAskedToStop)
{
    TestServer server(QStringLiteral("fake"));
    ASSERT_EQ(server.error().toStdString(), "");
    // 100 seconds is within what the sync waits for; the program quits long before.
    const QString path = QStringLiteral("/answer/503/99/100/");
    Outcome outcome;
    int requests = 0;
    const std::unique_ptr<QThread> worker(QThread::create([&] {
        const auto dav = clientFor(server.url());
        outcome = dav->state(calendarAt(path));
        requests = dav->connection().requestCount();
    }));
    worker->start();
    while (requestsTo(server).isEmpty() && !worker->isFinished())
        QThread::msleep(20);
    QThread::msleep(500); // the 503 arrives, and the wait begins
    worker->requestInterruption();
    const bool ended = worker->wait(QDeadlineTimer(60000));
    if (!ended)
        worker->wait(); // the locals it uses outlive it, however the test ends
    ASSERT_TRUE(ended);
    EXPECT_EQ(outcome.status, Status::Network);
    EXPECT_TRUE(outcome.message.contains(QLatin1String("afgebroken")))
        << outcome.message.toStdString();
    EXPECT_TRUE(outcome.slowDown); // the 503 had come: it was the wait that ended
    EXPECT_EQ(requests, 1);
}

} // namespace
