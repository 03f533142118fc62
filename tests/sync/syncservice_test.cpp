// The sync as a running Planwacht drives it: the runs it starts by itself after the one at start.
#include "appointmentbook.h"
#include "clock.h"
#include "icalbook.h"
#include "passwordstore.h"
#include "serverview.h"
#include "syncdesk.h"
#include "syncservice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

using namespace Core;
using namespace Core::Sync;
using List = AppointmentBook;

namespace {

// Lets the service run for `ms` milliseconds of the event loop.
void runFor(int ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

// A run writes its lock and the settings file beside the data files, which the book's folder
// watch sees: that alone must not call for the next run, or a running Planwacht would sync every
// few seconds. A data file changed by an editor does call for one, and the runs then come to rest.
TEST(SyncService, OnlyAChangeOfTheDataCallsForAnotherRunAfterTheOneAtStart)
{
    TestServer server(QStringLiteral("radicale"));
    ASSERT_EQ(server.error().toStdString(), "");
    SyncDesk desk(server);
    desk.add(List::Afspraken, afspraak("20-01-2027", "09:45", "10:00", "Tandarts"));
    const SyncResult first = desk.sync();
    ASSERT_EQ(first.kind, SyncResult::Kind::Done) << shown(first);

    MemoryPasswordStore keyring;
    SyncService service(desk.folder(), Clock::system(), keyring);
    QObject::connect(&desk.book, &List::possiblyChangedOnDisk, &service, &SyncService::localChange);
    QObject::connect(&desk.book, &List::changed, &service, &SyncService::localChange);
    int runs = 0;
    QObject::connect(&service, &SyncService::started, [&runs] { ++runs; });
    service.setPassword(desk.settings, QStringLiteral("annapw"));

    service.start();
    runFor(3 * SyncService::ChangeDelayMs);
    EXPECT_EQ(runs, 1);

    // The change is sent; a run that wrote the files (here the event's ETag) may look once more,
    // since another program may have written them meanwhile; then the service rests.
    desk.add(List::Afspraken, afspraak("21-01-2027", "09:45", "10:00", "Kapper"));
    runFor(4 * SyncService::ChangeDelayMs);
    const int afterChange = runs;
    EXPECT_GE(afterChange, 2);
    EXPECT_LE(afterChange, 3);
    runFor(2 * SyncService::ChangeDelayMs);
    EXPECT_EQ(runs, afterChange);
    EXPECT_EQ(ServerView(server).objects().size(), 2);
}

namespace {

// The service's next result, once its run has ended.
SyncResult nextResult(SyncService &service, const std::function<void()> &start)
{
    std::optional<SyncResult> got;
    const QMetaObject::Connection connection = QObject::connect(
        &service, &SyncService::finished,
        [&got](const SyncResult &result, bool) { got = result; });
    start();
    QElapsedTimer elapsed;
    elapsed.start();
    while (!got && elapsed.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QObject::disconnect(connection);
    EXPECT_TRUE(got.has_value());
    return got.value_or(SyncResult{});
}

// What the keyring holds for the account, after the writes the worker has queued.
QString kept(SyncService &service, PasswordStore &keyring, const Settings::SyncSettings &settings)
{
    // A keyring call is queued in the worker; the check that follows it answers after it.
    bool checked = false;
    const QMetaObject::Connection connection = QObject::connect(
        &service, &SyncService::passwordChecked, [&checked](const auto &) { checked = true; });
    service.checkPassword(settings);
    QElapsedTimer elapsed;
    elapsed.start();
    while (!checked && elapsed.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QObject::disconnect(connection);
    return keyring.read(passwordKey(settings)).password;
}

} // namespace

// A password the user types is tried at once, from memory; the keyring gets it only once the
// server took it, and one the server refused is forgotten, never kept.
TEST(SyncService, ATypedPasswordReachesTheKeyringOnlyOnceTheServerTookIt)
{
    TestServer server(QStringLiteral("radicale"));
    ASSERT_EQ(server.error().toStdString(), "");
    SyncDesk desk(server);
    ASSERT_EQ(desk.sync().kind, SyncResult::Kind::Done);
    MemoryPasswordStore keyring;
    SyncService service(desk.folder(), Clock::system(), keyring);

    service.setPassword(desk.settings, QStringLiteral("verkeerd"));
    const SyncResult refused = nextResult(service, [&] { service.syncNow(true); });
    EXPECT_EQ(refused.failure, Status::Unauthorised) << shown(refused);
    EXPECT_EQ(kept(service, keyring, desk.settings), QString());
    EXPECT_EQ(nextResult(service, [&] { service.syncNow(true); }).kind,
              SyncResult::Kind::NoPassword);

    // Taken by the server's answer to a search for the calendars, as by a sync or its count.
    service.setPassword(desk.settings, QStringLiteral("annapw"));
    EXPECT_EQ(kept(service, keyring, desk.settings), QString());
    bool found = false;
    QObject::connect(&service, &SyncService::discovered,
                     [&found](const Discovery &discovery) { found = discovery.ok(); });
    service.discover(desk.settings, {});
    QElapsedTimer elapsed;
    elapsed.start();
    while (!found && elapsed.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(found);
    EXPECT_EQ(kept(service, keyring, desk.settings), QStringLiteral("annapw"));
    EXPECT_EQ(nextResult(service, [&] { service.syncNow(true); }).kind, SyncResult::Kind::Done);
}

// A new account's first sync waits for the user's yes: nothing starts it by itself, and the
// user's own start only counts it. Once the user said yes, it runs as any other.
TEST(SyncService, AFirstSyncThatWaitsForTheUsersYesRunsOnlyAsItsCountUntilThen)
{
    TestServer server(QStringLiteral("radicale"));
    ASSERT_EQ(server.error().toStdString(), "");
    SyncDesk desk(server);
    desk.settings.awaitingFirstSync = true;
    ASSERT_TRUE(Settings::setSyncSettings(desk.folder(), desk.settings).ok);
    MemoryPasswordStore keyring;
    keyring.store(passwordKey(desk.settings), QStringLiteral("annapw"));
    SyncService service(desk.folder(), Clock::system(), keyring);
    QObject::connect(&desk.book, &List::changed, &service, &SyncService::localChange);
    int runs = 0;
    QObject::connect(&service, &SyncService::started, [&runs] { ++runs; });

    service.start();
    desk.add(List::Afspraken, afspraak("20-01-2027", "09:45", "10:00", "Tandarts"));
    service.syncNow(false);
    runFor(2 * SyncService::ChangeDelayMs);
    EXPECT_EQ(runs, 0);

    const SyncResult counted = nextResult(service, [&] { service.syncNow(true); });
    EXPECT_EQ(counted.kind, SyncResult::Kind::Preview) << shown(counted);
    EXPECT_EQ(counted.addedThere, 1);
    EXPECT_TRUE(ServerView(server).objects().isEmpty());
    EXPECT_TRUE(SyncEngine::isFirstSync(desk.folder(), desk.settings));

    desk.settings.awaitingFirstSync = false;
    ASSERT_TRUE(service.configure(desk.settings).ok);
    const SyncResult done = nextResult(service, [&] { service.syncNow(false); });
    EXPECT_EQ(done.kind, SyncResult::Kind::Done) << shown(done);
    EXPECT_EQ(ServerView(server).objects().size(), 1);
}

namespace {

// Lets the service run until it rests: none busy, and none started for two change delays in a
// row (the time a change, or a follow-up, takes to start one).
void rest(const SyncService &service, const int &runs)
{
    for (int quiet = 0, round = 0; quiet < 2 && round < 60; ++round) {
        const int seen = runs;
        runFor(SyncService::ChangeDelayMs);
        quiet = runs == seen && !service.isRunning() ? quiet + 1 : 0;
    }
}

QByteArray thirteen()
{
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//NL\r\n");
    for (int i = 1; i <= 13; ++i)
        text += QStringLiteral("BEGIN:VEVENT\r\nUID:import-%1\r\nDTSTAMP:20260101T000000Z\r\n"
                               "DTSTART:202702%1T090000\r\nSUMMARY:Cursus %2\r\nEND:VEVENT\r\n")
                    .arg(i, 2, 10, QLatin1Char('0'))
                    .arg(i);
    return (text + QStringLiteral("END:VCALENDAR\r\n")).toUtf8();
}

} // namespace

// A running Planwacht through the user's day: the first sync brings the phone's three, an import
// adds thirteen, the phone edits one, and one is changed on both sides. No run calls for another
// by itself (its own writes are no news), and after the next run the tip still says what the one
// that changed something did; the conflict stays named, and the report names it.
TEST(SyncService, TheTipAfterASyncThatChangedSomethingThenItsFollowUp)
{
    TestServer server(QStringLiteral("radicale"));
    ASSERT_EQ(server.error().toStdString(), "");
    SyncDesk desk(server);
    ServerView view(server);
    for (const char *name : {"Kapper", "Lunch", "Yoga"})
        view.phone({QStringLiteral("add"), QStringLiteral("phone-%1").arg(name).toLower(),
                    QLatin1String(name)});
    MemoryPasswordStore keyring;
    keyring.store(passwordKey(desk.settings), QStringLiteral("annapw"));
    SyncService service(desk.folder(), Clock::system(), keyring);
    QObject::connect(&desk.book, &List::possiblyChangedOnDisk, &service, &SyncService::localChange);
    QObject::connect(&desk.book, &List::changed, &service, &SyncService::localChange);
    int runs = 0;
    QObject::connect(&service, &SyncService::started, [&runs] { ++runs; });
    const auto tipAfterTheNextRun = [&service] {
        const SyncResult next = nextResult(service, [&service] { service.syncNow(false); });
        EXPECT_EQ(next.nieuw() + next.gewijzigd() + next.verwijderd(), 0) << shown(next);
        return service.status().tip(63);
    };

    // Each step: the runs it started, until the service rests.
    const auto runsOf = [&service, &runs](const std::function<void()> &step) {
        const int before = runs;
        step();
        rest(service, runs);
        return runs - before;
    };

    EXPECT_EQ(runsOf([&service] { service.start(); }), 1);
    QString tip = tipAfterTheNextRun();
    EXPECT_TRUE(tip.endsWith(u": 3 nieuw van de server")) << tip.toStdString();

    EXPECT_EQ(runsOf([&desk] {
                  Ical::importInto(desk.book, thirteen(),
                                   {false, QDateTime::currentDateTime(),
                                    QTimeZone::systemTimeZone()});
              }),
              1);
    tip = tipAfterTheNextRun();
    EXPECT_TRUE(tip.startsWith(u"Bijgewerkt om ")) << tip.toStdString();
    EXPECT_TRUE(tip.endsWith(u": 13 nieuw naar de server")) << tip.toStdString();

    view.phone(
        {QStringLiteral("edit"), QStringLiteral("phone-kapper"), QStringLiteral("Kapper Jan")});
    EXPECT_EQ(runsOf([&service] { service.syncNow(false); }), 1);
    tip = tipAfterTheNextRun();
    EXPECT_TRUE(tip.endsWith(u": 1 gewijzigd van de server")) << tip.toStdString();

    view.phone(
        {QStringLiteral("edit"), QStringLiteral("phone-lunch"), QStringLiteral("Lunch daar")});
    EXPECT_EQ(runsOf([&desk] {
                  desk.edit(List::Afspraken, QStringLiteral("Lunch"),
                            afspraak("20-01-2027", "08:45", "09:00", "Lunch hier"));
              }),
              1);
    EXPECT_EQ(tipAfterTheNextRun(),
              QStringLiteral("1 afspraak: beide versies bewaard - zie Laatste synchronisatie"));
    const QString report = service.status().report();
    EXPECT_TRUE(report.contains(u"    20-01-2027 Lunch hier")) << report.toStdString();
    service.reportOpened();
    tip = service.status().tip(63);
    EXPECT_TRUE(tip.startsWith(u"Bijgewerkt om ")) << tip.toStdString();
}

// A password typed where none was known: the status no longer waits for one, even before a run
// could try it (another program's sync of the folder, say, keeps this one's from running).
TEST(SyncService, APasswordTypedEndsTheWaitForOneInTheStatus)
{
    QTemporaryDir folder;
    SyncStatus waiting;
    SyncResult noPassword;
    noPassword.kind = SyncResult::Kind::NoPassword;
    waiting.take(noPassword, false);
    ASSERT_TRUE(waiting.write(folder.path()));
    MemoryPasswordStore keyring;
    SyncService service(folder.path(), Clock::system(), keyring);
    int told = 0;
    QObject::connect(&service, &SyncService::statusChanged, [&told] { ++told; });
    ASSERT_TRUE(service.status().tip(63).contains(u"wachtwoord"));

    service.setPassword(Settings::syncSettings(folder.path()), QStringLiteral("annapw"));
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(service.status().tip(63).contains(u"wachtwoord"))
        << service.status().tip(63).toStdString();
}
