// The sync against real calendar servers, Radicale and Xandikos, each private to its test: the
// desktop's data folder on one side, python3-caldav as the phone on the other.
#include "serverview.h"
#include "syncdesk.h"
#include "syncresult.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Core;
using namespace Core::Sync;
using List = AppointmentBook;

namespace {

QString uidIn(const QByteArray &data)
{
    for (const QByteArray &line : data.split('\n')) {
        if (line.startsWith("UID:"))
            return QString::fromUtf8(line.mid(4).trimmed());
    }
    return {};
}

std::string shown(const SyncResult &result)
{
    return QString(statusLine(result) + u'\n' + summaryText(result)).toStdString();
}

class Engine : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        server = std::make_unique<TestServer>(QString::fromLatin1(GetParam()));
        ASSERT_EQ(server->error().toStdString(), "");
        view = std::make_unique<ServerView>(*server);
    }

    std::unique_ptr<TestServer> server;
    std::unique_ptr<ServerView> view;
};

// ---- What both servers must do alike

using BothServers = Engine;

TEST_P(BothServers, TheFirstSyncGoesBothWaysThenEachSidesEditDeleteAndNewArriveInOneSync)
{
    SyncDesk desk(*server);
    desk.add(List::Afspraken, afspraak("20-01-2027", "09:45", "10:00", "Tandarts"));
    desk.add(List::Herhaald, {"08:00", "07:55", "1", "Ontbijt"});
    desk.add(List::Verjaardagen, {"12-03", "Anna"});
    view->phone({"add", "phone-kapper", "Kapper", "20270125T090000Z"});

    const SyncResult first = desk.sync();
    ASSERT_EQ(first.kind, SyncResult::Kind::Done) << shown(first);
    EXPECT_TRUE(first.firstSync);
    EXPECT_EQ(first.addedHere, 1) << shown(first);
    EXPECT_EQ(first.addedThere, 3) << shown(first);
    EXPECT_EQ(desk.find(List::Afspraken, "Kapper"),
              afspraak("25-01-2027", "09:45", "10:00", "Kapper"));
    EXPECT_EQ(view->objects().size(), 4);
    EXPECT_TRUE(view->with("SUMMARY:Tandarts").contains("TRIGGER:-PT15M"));
    EXPECT_TRUE(view->with("SUMMARY:Ontbijt").contains("BYDAY=MO,TU,WE,TH,FR"));
    EXPECT_TRUE(view->with("SUMMARY:Verjaardag Anna").contains("FREQ=YEARLY"));

    // Nothing changed on either side: one request.
    const SyncResult idle = desk.sync();
    ASSERT_EQ(idle.kind, SyncResult::Kind::Done) << shown(idle);
    EXPECT_EQ(idle.requests, 1);
    EXPECT_EQ(countsText(idle), "0 nieuw, 0 gewijzigd, 0 verwijderd");

    // An edit, a delete and a new item on each side.
    desk.edit(List::Afspraken, "Tandarts", afspraak("20-01-2027", "10:45", "11:00", "Tandarts"));
    desk.remove(List::Verjaardagen, "Anna");
    desk.add(List::Afspraken, afspraak("22-01-2027", "13:50", "14:00", "Nieuw hier"));
    view->phone({"move", "phone-kapper", "20270125T100000Z"});
    view->phone({"delete", uidIn(view->with("SUMMARY:Ontbijt"))});
    view->phone({"add", "phone-nieuw", "Nieuw daar", "20270126T090000Z"});

    const SyncResult second = desk.sync();
    ASSERT_EQ(second.kind, SyncResult::Kind::Done) << shown(second);
    EXPECT_EQ(second.addedHere, 1) << shown(second);
    EXPECT_EQ(second.changedHere, 1) << shown(second);
    EXPECT_EQ(second.removedHere, 1) << shown(second);
    EXPECT_EQ(second.addedThere, 1) << shown(second);
    EXPECT_EQ(second.changedThere, 1) << shown(second);
    EXPECT_EQ(second.removedThere, 1) << shown(second);
    EXPECT_EQ(countsText(second), "2 nieuw, 2 gewijzigd, 2 verwijderd");
    EXPECT_EQ(desk.find(List::Afspraken, "Kapper"),
              afspraak("25-01-2027", "10:45", "11:00", "Kapper"));
    EXPECT_EQ(desk.find(List::Afspraken, "Nieuw daar"),
              afspraak("26-01-2027", "09:45", "10:00", "Nieuw daar"));
    EXPECT_TRUE(desk.records(List::Herhaald).isEmpty());
    const QMap<QString, QByteArray> objects = view->objects();
    EXPECT_EQ(objects.size(), 4);
    EXPECT_TRUE(view->with("SUMMARY:Tandarts").contains("20270120T110000")) 
        << view->with("SUMMARY:Tandarts").toStdString();
    EXPECT_EQ(view->countWith("Verjaardag Anna"), 0);
    EXPECT_EQ(view->countWith("SUMMARY:Nieuw hier"), 1);

    // An edit here changes only what Planwacht holds of the phone's event.
    desk.edit(List::Afspraken, "Kapper", afspraak("25-01-2027", "10:30", "11:00", "Kapper Jan"));
    const SyncResult third = desk.sync();
    ASSERT_EQ(third.kind, SyncResult::Kind::Done) << shown(third);
    EXPECT_EQ(third.changedThere, 1) << shown(third);
    const QByteArray kapper = view->with("UID:phone-kapper");
    EXPECT_TRUE(kapper.contains("SUMMARY:Kapper Jan")) << kapper.toStdString();
    EXPECT_TRUE(kapper.contains("LOCATION:Kamer 4")) << kapper.toStdString();
    EXPECT_TRUE(kapper.contains("mailto:ben@example.org")) << kapper.toStdString();
    EXPECT_TRUE(kapper.contains("TRIGGER:-PT30M")) << kapper.toStdString();
    EXPECT_TRUE(kapper.contains("DESCRIPTION:Herinnering")) << kapper.toStdString();
    EXPECT_EQ(desk.sync().requests, 1);
}

INSTANTIATE_TEST_SUITE_P(Servers, BothServers, ::testing::Values("radicale", "xandikos"));

} // namespace
