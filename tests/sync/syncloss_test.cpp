// What a user must never lose to the sync, tried as files and servers are in real life: records
// deleted or rewritten in a text editor while the phone changed them, a calendar removed and made
// again, a data file emptied. Against Radicale and Xandikos, each private to its test.
#include "serverview.h"
#include "syncdesk.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Core;
using namespace Core::Sync;
using List = AppointmentBook;
using MassDelete = SyncEngine::MassDelete;

namespace {

class Loss : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        server = std::make_unique<TestServer>(QString::fromLatin1(GetParam()));
        ASSERT_EQ(server->error().toStdString(), "");
        view = std::make_unique<ServerView>(*server);
    }

    // A desk with `count` appointments from 20 January on, synced.
    std::unique_ptr<SyncDesk> syncedDesk(int count)
    {
        auto desk = std::make_unique<SyncDesk>(*server);
        for (int i = 0; i < count; ++i)
            desk->add(List::Afspraken, afspraak(QStringLiteral("%1-01-2027").arg(20 + i),
                                                "09:45", "10:00",
                                                QStringLiteral("Overleg %1").arg(i + 1)));
        const SyncResult first = desk->sync();
        EXPECT_EQ(first.kind, SyncResult::Kind::Done) << shown(first);
        EXPECT_EQ(view->objects().size(), count);
        return desk;
    }

    std::unique_ptr<TestServer> server;
    std::unique_ptr<ServerView> view;
};

// The phone's rename and the text editor's delete of the same record: the edit beats the delete,
// here and on the server, and stays so at the run after.
TEST_P(Loss, ARecordDeletedByHandWhileThePhoneRenamedItComesBackWithThePhonesName)
{
    const auto desk = syncedDesk(2);
    view->phone({"edit", uidIn(view->with("SUMMARY:Overleg 1")), "Overleg verzet"});
    desk->dropByHand(List::Afspraken, "Overleg 1");

    for (int run = 0; run < 2; ++run) {
        const SyncResult result = desk->sync();
        ASSERT_EQ(result.kind, SyncResult::Kind::Done) << shown(result);
        EXPECT_EQ(result.removedThere, 0) << shown(result);
        EXPECT_EQ(desk->count(List::Afspraken, "Overleg verzet"), 1) << run;
        EXPECT_EQ(view->countWith("SUMMARY:Overleg verzet"), 1) << run;
        EXPECT_EQ(view->objects().size(), 2) << run;
    }
}

// Rewritten in a text editor (time and text: to the sync a delete and a new record) while the
// phone renamed it: both versions stay on both sides, and the summary names the phone's.
TEST_P(Loss, ARecordRewrittenByHandWhileThePhoneRenamedItKeepsBothVersions)
{
    const auto desk = syncedDesk(1);
    view->phone({"edit", uidIn(view->with("SUMMARY:Overleg 1")), "Overleg verzet"});
    desk->byHand(List::Afspraken, [](QList<QStringList> &records) {
        records[0] = afspraak("20-01-2027", "10:45", "11:00", "Overleg om elf");
    });

    const SyncResult result = desk->sync();
    ASSERT_EQ(result.kind, SyncResult::Kind::Done) << shown(result);
    EXPECT_TRUE(summaryText(result).contains("Overleg verzet")) << shown(result);
    for (int run = 0; run < 2; ++run) {
        if (run > 0) {
            ASSERT_EQ(desk->sync().kind, SyncResult::Kind::Done);
        }
        EXPECT_EQ(desk->count(List::Afspraken, "Overleg verzet"), 1) << run;
        EXPECT_EQ(desk->count(List::Afspraken, "Overleg om elf"), 1) << run;
        EXPECT_EQ(view->countWith("SUMMARY:Overleg verzet"), 1) << run;
        EXPECT_EQ(view->countWith("SUMMARY:Overleg om elf"), 1) << run;
        EXPECT_EQ(view->objects().size(), 2) << run;
    }
}

// One session of the phone's series (which came in as occurrences) deleted in a text editor:
// the series on the server gets the exception, and the session stays away here.
TEST_P(Loss, AnOccurrenceDeletedByHandBecomesAnExceptionOfTheSeries)
{
    SyncDesk desk(*server);
    view->phone({"add", "phone-yoga", "Yoga", "20270111T180000Z", "FREQ=WEEKLY;INTERVAL=2"});
    ASSERT_EQ(desk.sync().addedHere, 5);
    desk.byHand(List::Afspraken, [](QList<QStringList> &records) {
        records.removeIf([](const QStringList &r) { return r.value(0) == "25-01-2027"; });
    });

    const SyncResult result = desk.sync();
    ASSERT_EQ(result.kind, SyncResult::Kind::Done) << shown(result);
    EXPECT_EQ(result.removedThere, 1) << shown(result);
    const QByteArray yoga = view->with("UID:phone-yoga");
    EXPECT_TRUE(yoga.contains("EXDATE")) << yoga.toStdString();
    EXPECT_TRUE(yoga.contains("20270125T180000Z")) << yoga.toStdString();
    ASSERT_EQ(desk.sync().kind, SyncResult::Kind::Done);
    EXPECT_EQ(desk.count(List::Afspraken, "Yoga"), 4);
    EXPECT_TRUE(desk.find(List::Afspraken, "Yoga").value(0) != "25-01-2027");
}

// The calendar removed on the server keeps everything; made again empty, the guard holds the
// deletes until the user chooses: sent again, they are back on the server.
TEST_P(Loss, ACalendarMadeAgainEmptyDeletesNothingHereUntilTheUserChooses)
{
    const auto desk = syncedDesk(7);
    view->phone({"drop", "-"});
    const SyncResult gone = desk->sync();
    EXPECT_EQ(gone.kind, SyncResult::Kind::Failed) << shown(gone);
    EXPECT_EQ(desk->records(List::Afspraken).size(), 7);

    view->phone({"remake", "-"});
    for (int run = 0; run < 2; ++run) {
        const SyncResult held = desk->sync();
        ASSERT_EQ(held.kind, SyncResult::Kind::Done) << shown(held);
        EXPECT_EQ(held.held.side, SyncResult::Held::Side::Here) << shown(held);
        EXPECT_EQ(held.held.count, 7) << shown(held);
        EXPECT_TRUE(held.held.fromNothing);
        EXPECT_EQ(heldText(held), "De agenda 'Werk' op de server is leeg of nieuw; 7 afspraken "
                                  "hier staan er niet in.");
        EXPECT_EQ(held.removedHere, 0) << shown(held);
        EXPECT_EQ(desk->records(List::Afspraken).size(), 7) << run;
    }

    const SyncResult again = desk->syncChoosing(MassDelete::Restore, MassDelete::Hold);
    ASSERT_EQ(again.kind, SyncResult::Kind::Done) << shown(again);
    EXPECT_EQ(view->objects().size(), 7) << shown(again);
    EXPECT_EQ(desk->records(List::Afspraken).size(), 7);
    const SyncResult settled = desk->sync();
    EXPECT_EQ(settled.held.side, SyncResult::Held::Side::None) << shown(settled);
    EXPECT_EQ(countsText(settled), "0 nieuw, 0 gewijzigd, 0 verwijderd") << shown(settled);
}

// The other way: this folder's data file emptied by hand asks before the server loses what it
// holds; "delete there too" then does.
TEST_P(Loss, ADataFileEmptiedByHandDeletesNothingOnTheServerUntilTheUserChooses)
{
    const auto desk = syncedDesk(7);
    desk->byHand(List::Afspraken, [](QList<QStringList> &records) { records.clear(); });

    const SyncResult held = desk->sync();
    ASSERT_EQ(held.kind, SyncResult::Kind::Done) << shown(held);
    EXPECT_EQ(held.held.side, SyncResult::Held::Side::There) << shown(held);
    EXPECT_EQ(held.held.count, 7) << shown(held);
    EXPECT_EQ(view->objects().size(), 7);

    const SyncResult back = desk->syncChoosing(MassDelete::Hold, MassDelete::Restore);
    ASSERT_EQ(back.kind, SyncResult::Kind::Done) << shown(back);
    EXPECT_EQ(desk->records(List::Afspraken).size(), 7) << shown(back);
    EXPECT_EQ(desk->sync().held.side, SyncResult::Held::Side::None);

    desk->byHand(List::Afspraken, [](QList<QStringList> &records) { records.clear(); });
    const SyncResult deleted = desk->syncChoosing(MassDelete::Hold, MassDelete::Delete);
    ASSERT_EQ(deleted.kind, SyncResult::Kind::Done) << shown(deleted);
    EXPECT_EQ(deleted.removedThere, 7) << shown(deleted);
    EXPECT_TRUE(view->objects().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servers, Loss, ::testing::Values("radicale", "xandikos"));

} // namespace
