// The sync as a running Planwacht drives it: the runs it starts by itself after the one at start.
#include "appointmentbook.h"
#include "clock.h"
#include "passwordstore.h"
#include "serverview.h"
#include "syncdesk.h"
#include "syncservice.h"

#include <QCoreApplication>
#include <QElapsedTimer>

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
