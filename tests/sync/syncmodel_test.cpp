// The sync tested as a model: random sequences of what users, devices and servers do, and failures
// at any request, with what must hold after every quiet round; and fixed sequences replayed on the
// model and on Radicale and Xandikos, which must end alike. A failing sequence prints as its steps.
//
// RC_PARAMS chooses the run ("seed=... max_success=..."); tests/longrun/sync_model.sh runs it long.
#include "caldavclient.h"
#include "model/syncworld.h"
#include "syncsetup.h"
#include "testserver.h"

#include <rapidcheck.h>
#include <rapidcheck/state.h>

#include <gtest/gtest.h>

#include <sstream>

using namespace ModelTest;
using Core::Sync::SyncEngine;
using Fault = FaultyServer::Fault;
using MassDelete = SyncEngine::MassDelete;

namespace {

const QString CalendarHref = QStringLiteral("/anna/werk/");

// RapidCheck's stateful testing wants a model state beside the system under test. It is empty here
// because the expectations are kept in SyncWorld and checked by quietRound, so no step has a
// precondition and steps can come in any order.
struct Model
{};
using Step = rc::state::Command<Model, SyncWorld>;

const char *deskName(int desk)
{
    return desk == 0 ? "A" : "B";
}

struct BookAdd : Step
{
    // The member initialisers draw their values when the step is constructed, which works only
    // while RapidCheck is generating. The upper bound of inRange is exclusive: this gives desk 0
    // or 1, and the day below runs from 1 to 39.
    int desk = *rc::gen::inRange(0, 2);
    // The weights add up to 8, so list 0 is drawn six times in eight and lists 1 and 2 once each.
    int list = *rc::gen::weightedElement<int>({{6, 0}, {1, 1}, {1, 2}});
    int day = *rc::gen::inRange(1, 40);
    int hour = *rc::gen::inRange(8, 19);
    void run(const Model &, SyncWorld &w) const override { w.bookAdd(desk, list, day, hour); }
    void show(std::ostream &os) const override
    {
        os << deskName(desk) << " adds to list " << list << ", day +" << day << " at " << hour;
    }
};

struct BookEdit : Step
{
    int desk = *rc::gen::inRange(0, 2);
    // The pick is drawn from 0 to 49 without knowing how many records the desk holds at that
    // moment; SyncWorld gets the bare number and has to find the record for it.
    int pick = *rc::gen::inRange(0, 50);
    bool retime = *rc::gen::arbitrary<bool>();
    void run(const Model &, SyncWorld &w) const override { w.bookEdit(desk, pick, retime); }
    void show(std::ostream &os) const override
    {
        os << deskName(desk) << " edits record " << pick << (retime ? " and its time" : "");
    }
};

struct BookRemove : Step
{
    int desk = *rc::gen::inRange(0, 2);
    int pick = *rc::gen::inRange(0, 50);
    void run(const Model &, SyncWorld &w) const override { w.bookRemove(desk, pick); }
    void show(std::ostream &os) const override
    {
        os << deskName(desk) << " deletes record " << pick;
    }
};

struct BookGive : Step
{
    int desk = *rc::gen::inRange(0, 2);
    int pick = *rc::gen::inRange(0, 50);
    void run(const Model &, SyncWorld &w) const override { w.bookGive(desk, pick); }
    void show(std::ostream &os) const override
    {
        os << deskName(desk) << " gives the alarm of appointment " << pick;
    }
};

struct ByHand : Step
{
    int desk = *rc::gen::inRange(0, 2);
    SyncWorld::Hand what = *rc::gen::element(SyncWorld::Hand::Drop, SyncWorld::Hand::Add,
                                             SyncWorld::Hand::Change, SyncWorld::Hand::Swap,
                                             SyncWorld::Hand::PutBackOlder);
    int pick = *rc::gen::inRange(0, 50);
    void run(const Model &, SyncWorld &w) const override { w.byHand(desk, what, pick); }
    void show(std::ostream &os) const override
    {
        // Indexed by the value of Hand, so this table has to keep the order of that enum. A value
        // added there needs a word here, or the index runs past the end.
        static const char *names[] = {"drops", "adds", "rewrites", "reorders",
                                      "puts back an older copy of"};
        os << deskName(desk) << " " << names[int(what)] << " Planwacht.dat by hand (" << pick
           << ")";
    }
};

struct PhoneAdd : Step
{
    int day = *rc::gen::inRange(1, 40);
    int hour = *rc::gen::inRange(6, 18);
    bool series = *rc::gen::weightedElement<bool>({{4, false}, {1, true}});
    void run(const Model &, SyncWorld &w) const override { w.phoneAdd(day, hour, series); }
    void show(std::ostream &os) const override
    {
        os << "phone adds " << (series ? "a series" : "an event") << " on day +" << day;
    }
};

struct PhoneChange : Step
{
    // Both the switch in run and the names in show go by this number, so their order must stay the
    // same. The default case is 3, the dismissal.
    int what = *rc::gen::inRange(0, 4); // rename, move, delete, dismiss
    int pick = *rc::gen::inRange(0, 50);
    int day = *rc::gen::inRange(1, 40);
    void run(const Model &, SyncWorld &w) const override
    {
        switch (what) {
        case 0:
            w.phoneRename(pick);
            break;
        case 1:
            // Only a move uses the drawn day, and it goes to hour 9; the other three changes
            // ignore it.
            w.phoneMove(pick, day, 9);
            break;
        case 2:
            w.phoneRemove(pick);
            break;
        default:
            w.phoneDismiss(pick);
        }
    }
    void show(std::ostream &os) const override
    {
        static const char *names[] = {"renames", "moves", "deletes", "dismisses the alarm of"};
        os << "phone " << names[what] << " event " << pick;
    }
};

struct ServerEvent : Step
{
    // The weights add up to 6: emptying the calendar and making a backup come up twice as often as
    // making the calendar again or restoring it. The numbers must match both the switch and the
    // names in show.
    int what = *rc::gen::weightedElement<int>({{2, 0}, {1, 1}, {2, 2}, {1, 3}});
    void run(const Model &, SyncWorld &w) const override
    {
        switch (what) {
        case 0:
            w.calendarEmptied();
            break;
        case 1:
            w.calendarMadeAgain();
            break;
        case 2:
            w.keepBackup();
            break;
        default:
            w.serverRestored();
        }
    }
    void show(std::ostream &os) const override
    {
        static const char *names[] = {"the calendar is emptied", "the calendar is made again",
                                      "the server makes a backup",
                                      "the server is restored from its backup"};
        os << names[what];
    }
};

struct Sync : Step
{
    int desk = *rc::gen::inRange(0, 2);
    // The weights add up to 15, so six syncs in fifteen run without a fault, and the remaining
    // nine are spread over the six kinds of failure.
    Fault fault = *rc::gen::weightedElement<Fault>({{6, Fault::None},
                                                    {1, Fault::Error},
                                                    {1, Fault::Timeout},
                                                    {2, Fault::Changed},
                                                    {1, Fault::Quota},
                                                    {2, Fault::AppliedThenLost},
                                                    {2, Fault::Kill}});
    // The request at which the fault strikes, from 1 to 11. It is drawn for a sync without a fault
    // too, where show leaves it out.
    int at = *rc::gen::inRange(1, 12);
    void run(const Model &, SyncWorld &w) const override { w.sync(desk, at, fault); }
    void show(std::ostream &os) const override
    {
        os << deskName(desk) << " syncs";
        if (fault != Fault::None)
            os << ", " << FaultyServer::name(fault) << " at request " << at;
    }
};

struct Quiet : Step
{
    // Hold is not among the choices: a quiet round has to end with all sides agreeing, which
    // deletes still held back would prevent.
    MassDelete choice = *rc::gen::element(MassDelete::Restore, MassDelete::Delete);
    void run(const Model &, SyncWorld &w) const override
    {
        // An empty string means that everything held. Any other text fails the property, and
        // RapidCheck then looks for a shorter sequence that still fails; the world's state is
        // added because the steps alone don't show where the sides differ.
        const QString wrong = w.quietRound(choice);
        if (!wrong.isEmpty())
            RC_FAIL(QString(wrong + u'\n' + w.state()).toStdString());
    }
    void show(std::ostream &os) const override
    {
        os << "quiet round (held deletes: "
           << (choice == MassDelete::Restore ? "send again / bring back" : "delete too") << ")";
    }
};

struct ZoneChange : Step
{
    int desk = *rc::gen::inRange(0, 2);
    void run(const Model &, SyncWorld &w) const override { w.zoneChanged(desk); }
    void show(std::ostream &os) const override { os << deskName(desk) << " changes its zone"; }
};

bool runModel()
{
    // rc::check gives true only when every generated case passed, and prints the failing case
    // itself, so the test around it needs no message of its own.
    return rc::check("after every quiet round all sides agree and nothing made is lost", [] {
        // The quirks are drawn once per case, before the calendar is made, so one sequence meets
        // the same server behaviour from start to end. The rarer ones are weighted: noEtagOnPut is
        // on in one case out of four, noSyncCollection in one out of five.
        MemoryCalendar::Quirks quirks;
        quirks.rewritesOnPut = *rc::gen::arbitrary<bool>();
        quirks.noEtagOnPut = *rc::gen::weightedElement<bool>({{3, false}, {1, true}});
        quirks.tokensByContent = *rc::gen::arbitrary<bool>();
        quirks.noSyncCollection = *rc::gen::weightedElement<bool>({{4, false}, {1, true}});
        MemoryCalendar calendar(CalendarHref, quirks);
        // The world refers to the calendar, which is therefore declared first and destroyed last.
        // It is passed twice: as the server to sync with, and as the pointer that is null when a
        // real server is used.
        SyncWorld world(calendar, QStringLiteral("http://model/"), CalendarHref, &calendar);
        // Each type is chosen as often as it is listed: of the 21 entries Sync has four, BookAdd
        // and PhoneChange three each, and Quiet one. To make a step more frequent, list it again.
        rc::state::check(
            Model{}, world,
            rc::state::gen::execOneOfWithArgs<BookAdd, BookAdd, BookAdd, BookEdit, BookEdit,
                                              BookRemove, BookGive, ByHand, ByHand, PhoneAdd,
                                              PhoneAdd, PhoneChange, PhoneChange, PhoneChange,
                                              ServerEvent, Sync, Sync, Sync, Sync, Quiet,
                                              ZoneChange>());
        // A sequence may hold no Quiet step, or have changes after its last one, so every case
        // ends with a round of its own.
        const QString wrong = world.quietRound(MassDelete::Restore);
        if (!wrong.isEmpty())
            RC_FAIL(QString(wrong + u'\n' + world.state()).toStdString());
    });
}

TEST(SyncModel, AfterEveryQuietRoundAllSidesAgreeAndNothingMadeIsLost)
{
    EXPECT_TRUE(runModel());
}

// ---- fixed sequences, on the model and on real servers ----

// Steps everyone can read: each sequence is a list of calls on the world.
using Sequence = std::function<void(SyncWorld &)>;

struct Fixed
{
    // Printed with each failure, since all sequences run inside one test.
    const char *name;
    Sequence steps;
};

const Fixed FixedSequences[] = {
    {"both sides edit, delete and add; a conflict; an alarm given",
     [](SyncWorld &w) {
         w.bookAdd(0, 0, 10, 9);
         w.bookAdd(0, 1, 3, 8);
         w.bookAdd(1, 2, 20, 0);
         w.phoneAdd(12, 10, false);
         w.quietRound(MassDelete::Restore);
         // The edit on desk 0 and the phone's rename both come after the quiet round and before
         // the next sync, so neither side knows of the other's change when they meet.
         w.bookEdit(0, 0, true);
         w.phoneRename(0);
         w.bookRemove(1, 2);
         w.phoneAdd(15, 11, true);
         w.bookGive(1, 0);
         w.sync(1);
         w.sync(0);
     }},
    {"text editors and the phone on the same records",
     [](SyncWorld &w) {
         for (int i = 0; i < 4; ++i)
             w.bookAdd(0, 0, 5 + i, 9 + i);
         w.quietRound(MassDelete::Restore);
         w.phoneRename(0);
         w.byHand(0, SyncWorld::Hand::Drop, 0);
         w.phoneRename(1);
         w.byHand(1, SyncWorld::Hand::Change, 1);
         w.byHand(0, SyncWorld::Hand::Swap, 0);
         w.sync(0);
         w.sync(1);
     }},
    {"failures at the requests, and a write that finds the event changed",
     [](SyncWorld &w) {
         for (int i = 0; i < 3; ++i)
             w.bookAdd(0, 0, 5 + i, 9);
         // The three syncs follow each other on the same desk: each has to start from whatever the
         // interrupted one before it left behind, on the calendar and in its own records.
         w.sync(0, 2, Fault::AppliedThenLost);
         w.sync(0, 3, Fault::Kill);
         w.sync(0);
         w.bookEdit(0, 1, false);
         w.sync(0, 2, Fault::Changed);
         // Desk 1 fails at its very first request, so it depends on the quiet round after the
         // steps to catch up.
         w.sync(1, 1, Fault::Error);
     }},
    {"the calendar emptied: the guard holds, then sends again",
     [](SyncWorld &w) {
         for (int i = 0; i < 7; ++i)
             w.bookAdd(0, 0, 5 + i, 9);
         // Both desks must know the seven appointments as synced before the calendar is emptied.
         // Otherwise these would count as new records and no delete would come up to be held.
         w.quietRound(MassDelete::Restore);
         w.calendarEmptied();
         w.sync(1);
         // The sequence ends with the deletes undecided; the quiet round that the test runs next
         // chooses Restore, which sends the appointments again.
         w.sync(0);
     }},
};

class Replay : public ::testing::TestWithParam<const char *>
{};

TEST_P(Replay, FixedSequencesEndAsOnTheModel)
{
    TestServer server(QString::fromLatin1(GetParam()));
    ASSERT_EQ(server.error().toStdString(), "");
    for (const Fixed &fixed : FixedSequences) {
        // The model uses the real server's calendar path, so that paths can't make the two differ,
        // and has default quirks. Both it and its world are made afresh for each sequence.
        MemoryCalendar model(server.value(QStringLiteral("calendar")));
        SyncWorld onModel(model, QStringLiteral("http://model/"),
                          server.value(QStringLiteral("calendar")), &model);
        fixed.steps(onModel);
        const QString modelWrong = onModel.quietRound(MassDelete::Restore);
        EXPECT_EQ(modelWrong.toStdString(), "") << fixed.name << '\n' << onModel.state().toStdString();

        Core::Sync::CalDavClient client({server.url(), QStringLiteral("anna"),
                                         QStringLiteral("annapw"),
                                         server.value(QStringLiteral("ca"))});
        // There is no MemoryCalendar behind a real server, hence the null pointer; the world has
        // to do everything through the client.
        SyncWorld onServer(client, server.value(QStringLiteral("url")),
                           server.value(QStringLiteral("calendar")), nullptr);
        fixed.steps(onServer);
        const QString serverWrong = onServer.quietRound(MassDelete::Restore);
        EXPECT_EQ(serverWrong.toStdString(), "") << fixed.name << '\n'
                                                 << onServer.state().toStdString();
        // Compared only after both quiet rounds, when each world has settled. Halfway a sequence
        // the two may differ, as servers need not take the same number of requests for a sync.
        EXPECT_EQ(onServer.contents(), onModel.contents())
            << fixed.name << "\n-- on the server --\n" << onServer.state().toStdString()
            << "\n-- on the model --\n" << onModel.state().toStdString();
        // The server outlives the loop while the model does not. Without this, the events of one
        // sequence would turn up in the contents of the next and the comparison would fail.
        onServer.calendarEmptied(); // the next sequence starts on an empty calendar
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, Replay, ::testing::Values("radicale", "xandikos"));

} // namespace
