// The sync against real calendar servers, Radicale and Xandikos, each private to its test: the
// desktop's data folder on one side, python3-caldav as the phone on the other.
#include "alarmcheck.h"
#include "serverview.h"
#include "sluimer.h"
#include "syncdesk.h"
#include "syncresult.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using namespace Core;
using namespace Core::Sync;
using List = AppointmentBook;

namespace {

// The parameter names the kind of server to start. The aliases below reuse this fixture under
// different suite names, so each suite can be instantiated with its own servers. Members are
// destroyed in reverse order, so the view goes before the server it was built on.
class Engine : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        server = std::make_unique<TestServer>(QString::fromLatin1(GetParam()));
        // A fatal failure in SetUp keeps the test body from running. Comparing the text with ""
        // prints the server's own error when it did not start.
        ASSERT_EQ(server->error().toStdString(), "");
        view = std::make_unique<ServerView>(*server);
    }

    std::unique_ptr<TestServer> server;
    std::unique_ptr<ServerView> view;
};

// ---- What both servers must do alike

using BothServers = Engine;

// One desk and one server go through four stages: the first exchange, an idle sync, one edit,
// delete and addition on each side, and an edit here of an event the phone made. Each stage builds
// on the records the previous one left.
TEST_P(BothServers, TheFirstSyncGoesBothWaysThenEachSidesEditDeleteAndNewArriveInOneSync)
{
    SyncDesk desk(*server);
    desk.add(List::Afspraken, afspraak("20-01-2027", "09:45", "10:00", "Tandarts"));
    desk.add(List::Herhaald, {"08:00", "07:55", "1", "Ontbijt"});
    desk.add(List::Verjaardagen, {"12-03", "Anna"});
    // The phone gives its times in UTC: in January 09:00Z is 10:00 in Amsterdam, the start
    // expected in the record below.
    view->phone({"add", "phone-kapper", "Kapper", "20270125T090000Z"});

    const SyncResult first = desk.sync();
    ASSERT_EQ(first.kind, SyncResult::Kind::Done) << shown(first);
    EXPECT_TRUE(first.firstSync);
    EXPECT_EQ(first.addedHere, 1) << shown(first);
    // One from each of the three lists: appointment, repeating item and birthday.
    EXPECT_EQ(first.addedThere, 3) << shown(first);
    EXPECT_EQ(desk.find(List::Afspraken, "Kapper"),
              afspraak("25-01-2027", "09:45", "10:00", "Kapper"));
    EXPECT_EQ(view->objects().size(), 4);
    // 09:45 for a start at 10:00 becomes a trigger fifteen minutes before it. On the next line the
    // repeating item's "1" becomes Monday to Friday.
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
    // The UID is looked up on the server, since the desk's own items got theirs in the sync and
    // the test cannot know it beforehand.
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
    // The text adds both directions together: one new here and one new there make "2 nieuw", and
    // the same goes for changes and deletes.
    EXPECT_EQ(countsText(second), "2 nieuw, 2 gewijzigd, 2 verwijderd");
    // The phone moved just the start, to 11:00, and the alarm moves along, keeping its fifteen
    // minutes.
    EXPECT_EQ(desk.find(List::Afspraken, "Kapper"),
              afspraak("25-01-2027", "10:45", "11:00", "Kapper"));
    EXPECT_EQ(desk.find(List::Afspraken, "Nieuw daar"),
              afspraak("26-01-2027", "09:45", "10:00", "Nieuw daar"));
    EXPECT_TRUE(desk.records(List::Herhaald).isEmpty());
    const QMap<QString, QByteArray> objects = view->objects();
    // Four again: Ontbijt and the birthday went, Nieuw hier and Nieuw daar came, Tandarts and
    // Kapper stayed.
    EXPECT_EQ(objects.size(), 4);
    // The new start stands there in local time; in UTC it would read 10:00.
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
    // One request shows that the desk's own write does not come back to it as a change from the
    // server.
    EXPECT_EQ(desk.sync().requests, 1);
}

TEST_P(BothServers, ChangedOnBothSidesBothVersionsStayAsTwoRecordsAndTwoEvents)
{
    SyncDesk desk(*server);
    desk.add(List::Afspraken, afspraak("20-01-2027", "09:45", "10:00", "Overleg"));
    ASSERT_EQ(desk.sync().kind, SyncResult::Kind::Done);
    // Taken before either side edits, while the summary still finds the event; the phone's edit
    // and the check on who keeps the UID both need it.
    const QString uid = uidIn(view->with("SUMMARY:Overleg"));
    desk.edit(List::Afspraken, "Overleg", afspraak("20-01-2027", "09:45", "10:00", "Overleg hier"));
    view->phone({"edit", uid, "Overleg daar"});

    const SyncResult both = desk.sync();
    ASSERT_EQ(both.kind, SyncResult::Kind::Done) << shown(both);
    // The conflict is named after the version of this side, with its date.
    EXPECT_EQ(both.conflicts, QStringList({"20-01-2027 Overleg hier"})) << shown(both);
    EXPECT_TRUE(summaryText(both).contains("beide versies bewaard")) << shown(both);
    EXPECT_EQ(desk.count(List::Afspraken, "Overleg hier"), 1);
    EXPECT_EQ(desk.count(List::Afspraken, "Overleg daar"), 1);
    EXPECT_EQ(view->objects().size(), 2);
    // The phone's version keeps the event and its UID, and the version from here goes up as a
    // second event. The other way round, the phone would see its own edit replaced.
    EXPECT_EQ(uidIn(view->with("SUMMARY:Overleg daar")), uid);
    EXPECT_EQ(view->countWith("SUMMARY:Overleg hier"), 1);
    // Settled: the next sync finds nothing to do.
    const SyncResult after = desk.sync();
    EXPECT_EQ(after.requests, 1) << shown(after);
    EXPECT_EQ(desk.records(List::Afspraken).size(), 2);
}

// Two crossed pairs in one sync: the first is deleted here and edited there, the second edited
// here and deleted there. In both the edit must outlive the delete, on both sides.
TEST_P(BothServers, DeletedOnOneSideAndChangedOnTheOtherTheChangeWinsAndTheRecordComesBack)
{
    SyncDesk desk(*server);
    desk.add(List::Afspraken, afspraak("20-01-2027", "09:45", "10:00", "Weg hier"));
    desk.add(List::Afspraken, afspraak("21-01-2027", "09:45", "10:00", "Weg daar"));
    ASSERT_EQ(desk.sync().kind, SyncResult::Kind::Done);
    desk.remove(List::Afspraken, "Weg hier");
    // The delete here has not been synced yet, so the event can still be found on the server by
    // its old summary.
    view->phone({"edit", uidIn(view->with("SUMMARY:Weg hier")), "Weg hier en daar gewijzigd"});
    desk.edit(List::Afspraken, "Weg daar",
              afspraak("21-01-2027", "09:45", "10:00", "Weg daar en hier gewijzigd"));
    view->phone({"delete", uidIn(view->with("SUMMARY:Weg daar"))});

    const SyncResult result = desk.sync();
    ASSERT_EQ(result.kind, SyncResult::Kind::Done) << shown(result);
    // Both count as restored: one record comes back here, one event goes back to the server.
    EXPECT_EQ(result.restored.size(), 2) << shown(result);
    EXPECT_EQ(desk.find(List::Afspraken, "Weg hier en daar gewijzigd"),
              afspraak("20-01-2027", "09:45", "10:00", "Weg hier en daar gewijzigd"));
    EXPECT_EQ(desk.count(List::Afspraken, "Weg daar en hier gewijzigd"), 1);
    EXPECT_EQ(desk.records(List::Afspraken).size(), 2);
    EXPECT_EQ(view->countWith("SUMMARY:Weg hier en daar gewijzigd"), 1);
    EXPECT_EQ(view->countWith("SUMMARY:Weg daar en hier gewijzigd"), 1);
    EXPECT_EQ(view->objects().size(), 2);
}

TEST_P(BothServers, ASeriesPlanwachtCannotRepeatComesAsOccurrencesAndStaysTheServers)
{
    SyncDesk desk(*server);
    // Every other Monday at 19:00 in Amsterdam: 11 and 25 January, 8 and 22 February, 8 March
    // within sixty days of 10 January.
    view->phone({"add", "phone-yoga", "Yoga", "20270111T180000Z", "FREQ=WEEKLY;INTERVAL=2"});
    const SyncResult first = desk.sync();
    ASSERT_EQ(first.kind, SyncResult::Kind::Done) << shown(first);
    EXPECT_EQ(first.addedHere, 5) << shown(first);
    EXPECT_EQ(desk.find(List::Afspraken, "Yoga"),
              afspraak("11-01-2027", "18:45", "19:00", "Yoga"));

    desk.remove(List::Afspraken, "Yoga");   // 11 January: the first
    // find() gives the first record with that description, so with 11 January gone it is the next
    // occurrence. The check below makes sure of that date, because the edit replaces whichever
    // record find() meets first.
    const QStringList second = desk.find(List::Afspraken, "Yoga");
    ASSERT_EQ(second.value(0), "25-01-2027");
    desk.edit(List::Afspraken, "Yoga", afspraak("25-01-2027", "19:45", "20:00", "Yoga later"));
    const SyncResult back = desk.sync();
    ASSERT_EQ(back.kind, SyncResult::Kind::Done) << shown(back);
    // Neither change may be passed over: the delete and the edit of single occurrences both have
    // to reach the series on the server.
    EXPECT_TRUE(back.skipped.isEmpty()) << shown(back);
    // One event on the server still, with an exception and a changed occurrence.
    EXPECT_EQ(view->objects().size(), 1);
    const QByteArray yoga = view->with("UID:phone-yoga");
    // The deleted occurrence becomes an excluded date and the edited one an override inside the
    // same event, so the rest of the series and its place stay as the phone made them.
    EXPECT_TRUE(yoga.contains("EXDATE")) << yoga.toStdString();
    EXPECT_TRUE(yoga.contains("20270111T180000Z")) << yoga.toStdString();
    EXPECT_TRUE(yoga.contains("RECURRENCE-ID")) << yoga.toStdString();
    EXPECT_TRUE(yoga.contains("SUMMARY:Yoga later")) << yoga.toStdString();
    EXPECT_TRUE(yoga.contains("LOCATION:Kamer 4")) << yoga.toStdString();
    // Five came, one was deleted and one renamed, which leaves 8 and 22 February and 8 March.
    EXPECT_EQ(desk.count(List::Afspraken, "Yoga"), 3);
    EXPECT_EQ(desk.count(List::Afspraken, "Yoga later"), 1);

    // A month later the window has rolled: 22 March and 5 April come, without a request more.
    const SyncResult later = desk.sync(testMoment(9, 2));
    ASSERT_EQ(later.kind, SyncResult::Kind::Done) << shown(later);
    EXPECT_EQ(later.addedHere, 2) << shown(later);
    EXPECT_EQ(later.requests, 1) << shown(later);
    // Three and the two new ones. The occurrences of 25 January and 8 February now lie in the past
    // and still have their records.
    EXPECT_EQ(desk.count(List::Afspraken, "Yoga"), 5);
    EXPECT_EQ(desk.count(List::Afspraken, "Yoga later"), 1);
}

TEST_P(BothServers, WhatPlanwachtCannotHoldIsLeftOnTheServerUntouchedAndNamed)
{
    SyncDesk desk(*server);
    view->phone({"todo", "phone-todo", "Boodschappen"});
    // The object is given as raw text to have an event without a time of day: its dates carry
    // VALUE=DATE, and the end is the day after.
    view->phone({"put", "phone-dag"},
                "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//NL\r\nBEGIN:VEVENT\r\n"
                "UID:phone-dag\r\nDTSTAMP:20261201T120000Z\r\nDTSTART;VALUE=DATE:20270115\r\n"
                "DTEND;VALUE=DATE:20270116\r\nSUMMARY:Vrije dag\r\nEND:VEVENT\r\n"
                "END:VCALENDAR\r\n");
    // Keeps the exact bytes, to compare with after the desk has written to the same calendar.
    const QMap<QString, QByteArray> before = view->objects();
    ASSERT_EQ(before.size(), 2);
    desk.add(List::Afspraken, afspraak("20-01-2027", "09:45", "10:00", "Tandarts"));

    const SyncResult first = desk.sync();
    ASSERT_EQ(first.kind, SyncResult::Kind::Done) << shown(first);
    // leftAlone holds pairs of a reason and a count; here the to-do and the all-day event, one
    // each, add up to two.
    int left = 0;
    for (const auto &[reason, count] : first.leftAlone)
        left += count;
    EXPECT_EQ(left, 2) << shown(first);
    EXPECT_TRUE(summaryText(first).contains("taak of notitie")) << shown(first);
    EXPECT_TRUE(summaryText(first).contains("hele dag")) << shown(first);
    EXPECT_EQ(desk.records(List::Afspraken).size(), 1);

    // This edit makes the second sync write to the server. Without a write, finding the other two
    // objects unchanged would prove little.
    desk.edit(List::Afspraken, "Tandarts", afspraak("20-01-2027", "09:30", "10:00", "Tandarts"));
    const SyncResult second = desk.sync();
    ASSERT_EQ(second.kind, SyncResult::Kind::Done) << shown(second);
    // What was left alone is told once: the two objects have not changed since, so the second sync
    // does not name them again.
    EXPECT_TRUE(second.leftAlone.empty()) << shown(second);
    const QMap<QString, QByteArray> after = view->objects();
    EXPECT_EQ(after.size(), 3);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
}

TEST_P(BothServers, ACutDescriptionAndCharactersTheFilesCannotHoldAreNeverWrittenBack)
{
    SyncDesk desk(*server);
    // 308 characters: eight up to and including the space after the check mark, then 300 times x.
    // That is both too long for a record and has a character the file cannot hold.
    const QString summary = QStringLiteral("Feest \u2713 ") + QString(300, u'x');
    view->phone({"add", "phone-feest", summary, "20270120T080000Z"});
    ASSERT_EQ(desk.sync().kind, SyncResult::Kind::Done);
    const QStringList record = desk.records(List::Afspraken).value(0);
    ASSERT_EQ(record.size(), 5);
    // The check mark has become a question mark and the text is cut at 250 characters: the same
    // eight, then 242.
    EXPECT_EQ(record.at(3), QStringLiteral("Feest ? ") + QString(242, u'x'));

    // Just the alarm changes, from whatever it was to 08:30; the description goes back in as the
    // cut text. It must count as unchanged, or the shortened summary would replace the phone's.
    desk.edit(List::Afspraken, record.at(3),
              afspraak("20-01-2027", "08:30", "09:00", record.at(3)));
    const SyncResult result = desk.sync();
    ASSERT_EQ(result.kind, SyncResult::Kind::Done) << shown(result);
    EXPECT_EQ(result.changedThere, 1) << shown(result);
    const QByteArray feest = view->with("UID:phone-feest");
    // The whole summary, its check mark included, as the phone wrote it (folded by the server).
    QByteArray unfolded = feest;
    // Long lines are folded by a line break and a space, with either kind of line end. Joining is
    // done on the bytes, before comparing, because a fold may fall anywhere in the summary.
    unfolded.replace("\r\n ", "").replace("\n ", "");
    EXPECT_TRUE(unfolded.contains(("SUMMARY:" + summary).toUtf8())) << feest.toStdString();
    EXPECT_TRUE(feest.contains("TRIGGER:-PT30M")) << feest.toStdString();
}

TEST_P(BothServers, AnAlarmGivenOnOneDesktopIsNotGivenAgainByTheOtherAndIsNoEdit)
{
    SyncDesk desk1(*server);
    SyncDesk desk2(*server);
    desk1.add(List::Afspraken, afspraak("10-01-2027", "12:30", "13:00", "Alarm"));
    // The order matters: desk1 has to put the appointment on the server before desk2 can fetch it.
    ASSERT_EQ(desk1.sync().kind, SyncResult::Kind::Done);
    ASSERT_EQ(desk2.sync().kind, SyncResult::Kind::Done);
    ASSERT_EQ(desk2.find(List::Afspraken, "Alarm"),
              afspraak("10-01-2027", "12:30", "13:00", "Alarm"));

    desk1.give("Alarm");
    const SyncResult told = desk1.sync(testMoment(10, 1, 12, 31));
    ASSERT_EQ(told.kind, SyncResult::Kind::Done) << shown(told);
    EXPECT_EQ(told.acknowledged, 1) << shown(told);
    EXPECT_EQ(countsText(told), "0 nieuw, 0 gewijzigd, 0 verwijderd");
    // 11:30Z is 12:30 in Amsterdam, the alarm's own moment and not that of the sync at 12:31.
    EXPECT_TRUE(view->with("SUMMARY:Alarm").contains("ACKNOWLEDGED:20270110T113000Z"))
        << view->with("SUMMARY:Alarm").toStdString();

    const SyncResult heard = desk2.sync(testMoment(10, 1, 12, 32));
    ASSERT_EQ(heard.kind, SyncResult::Kind::Done) << shown(heard);
    EXPECT_EQ(heard.acknowledged, 1) << shown(heard);
    EXPECT_EQ(countsText(heard), "0 nieuw, 0 gewijzigd, 0 verwijderd");
    EXPECT_EQ(desk2.find(List::Afspraken, "Alarm"),
              afspraak("10-01-2027", "12:30", "13:00", "Alarm", Gemeld));
    // Runs the alarm check itself on desk2's three lists, two minutes after the alarm time, to see
    // that the flag that came over keeps it from ringing.
    const AlarmCheck due = ControleerAfspraken(
        desk2.lines(List::Afspraken), desk2.lines(List::Herhaald),
        desk2.lines(List::Verjaardagen), Now::at(testMoment(10, 1, 12, 32)), false);
    EXPECT_TRUE(due.alarmList.isEmpty()) << due.alarmList.join(' ').toStdString();

    // Dismissed on the phone: the desktop does not ring either.
    desk1.add(List::Afspraken, afspraak("10-01-2027", "14:30", "15:00", "Telefoon zag het"));
    ASSERT_EQ(desk1.sync(testMoment(10, 1, 12, 33)).kind, SyncResult::Kind::Done);
    // 13:31Z is 14:31 here, one minute after the alarm at 14:30, so it covers that alarm. The sync
    // must turn it into the record's flag, its fifth line.
    view->phone({"ack", uidIn(view->with("SUMMARY:Telefoon zag het")), "20270110T133100Z"});
    const SyncResult phoneSaw = desk1.sync(testMoment(10, 1, 14, 31));
    ASSERT_EQ(phoneSaw.kind, SyncResult::Kind::Done) << shown(phoneSaw);
    EXPECT_EQ(desk1.find(List::Afspraken, "Telefoon zag het").value(4), Gemeld)
        << view->with("SUMMARY:Telefoon zag het").toStdString() << shown(phoneSaw);
}

TEST_P(BothServers, ASnoozeStaysOnItsDesktopAndReachesTheServerAsTheAlarmAcknowledged)
{
    SyncDesk desk1(*server);
    SyncDesk desk2(*server);
    desk1.add(List::Afspraken, afspraak("10-01-2027", "12:30", "13:00", "Koffie"));
    // Alarm and start are both 23:55, so a snooze of ten minutes crosses midnight; Koffie's stays
    // within the day.
    desk1.add(List::Afspraken, afspraak("10-01-2027", "23:55", "23:55", "Laat"));
    ASSERT_EQ(desk1.sync().kind, SyncResult::Kind::Done);
    ASSERT_EQ(desk2.sync().kind, SyncResult::Kind::Done);

    // Given at 12:30 and put off by ten minutes: within the day the record's own alarm moves.
    desk1.give("Koffie");
    ASSERT_TRUE(Sluimer::snooze(desk1.folder(), {"10-01-2027", "12:30", "13:00", "Koffie"},
                                testMoment(10, 1, 12, 31), 10)
                    .done);
    // 12:31 and ten minutes make 12:41, and the flag is back to not given, so that the alarm can
    // ring again.
    ASSERT_EQ(desk1.find(List::Afspraken, "Koffie"),
              afspraak("10-01-2027", "12:41", "13:00", "Koffie"));
    // Across midnight it comes back as a record of its own.
    desk1.give("Laat");
    ASSERT_TRUE(Sluimer::snooze(desk1.folder(), {"10-01-2027", "23:55", "23:55", "Laat"},
                                testMoment(10, 1, 23, 56), 10)
                    .done);
    // The given record of 23:55 and the snooze's own, on 11 January at 00:06.
    ASSERT_EQ(desk1.count(List::Afspraken, "Laat"), 2);

    const SyncResult told = desk1.sync(testMoment(10, 1, 23, 57));
    ASSERT_EQ(told.kind, SyncResult::Kind::Done) << shown(told);
    EXPECT_EQ(countsText(told), "0 nieuw, 0 gewijzigd, 0 verwijderd") << shown(told);
    const QByteArray koffie = view->with("SUMMARY:Koffie");
    // Still thirty minutes, from 12:30 to 13:00. Had the snooze been sent as an edit, 12:41 would
    // have made it nineteen and moved the alarm on the other desk as well.
    EXPECT_TRUE(koffie.contains("TRIGGER:-PT30M")) << koffie.toStdString();
    EXPECT_TRUE(koffie.contains("ACKNOWLEDGED:20270110T113000Z")) << koffie.toStdString();
    EXPECT_EQ(view->countWith("SUMMARY:Laat"), 1);
    EXPECT_TRUE(view->with("SUMMARY:Laat").contains("ACKNOWLEDGED")) 
        << view->with("SUMMARY:Laat").toStdString();
    // The snooze stays on its desktop, the other one heard of the alarms given.
    EXPECT_EQ(desk1.find(List::Afspraken, "Koffie"),
              afspraak("10-01-2027", "12:41", "13:00", "Koffie"));
    ASSERT_EQ(desk2.sync(testMoment(10, 1, 23, 58)).kind, SyncResult::Kind::Done);
    EXPECT_EQ(desk2.find(List::Afspraken, "Koffie"),
              afspraak("10-01-2027", "12:30", "13:00", "Koffie", Gemeld));
    // The second Laat exists on desk1 alone; a count of two here would mean the snooze's record
    // had been uploaded as a new appointment.
    EXPECT_EQ(desk2.count(List::Afspraken, "Laat"), 1);
    EXPECT_EQ(desk2.find(List::Afspraken, "Laat").value(4), Gemeld);

    // The snooze's own record given and put off once more, within its day: it moves its alarm
    // and stays this desktop's own, never a second "Laat" on the server.
    desk1.book.apply(List::Afspraken,
                     Core::RecordChange::setFlag({afspraak("11-01-2027", "00:06", "00:06", "Laat"),
                                                  0},
                                                 Gemeld),
                     false);
    ASSERT_TRUE(Sluimer::snooze(desk1.folder(), {"11-01-2027", "00:06", "00:06", "Laat"},
                                testMoment(11, 1, 0, 7), 10)
                    .done);
    // 00:07 and ten minutes make 00:17. Just the alarm moves and the start stays 00:06, so here
    // the alarm lies after the start.
    EXPECT_TRUE(desk1.records(List::Afspraken)
                    .contains(afspraak("11-01-2027", "00:17", "00:06", "Laat")));
    const SyncResult again = desk1.sync(testMoment(11, 1, 0, 8));
    ASSERT_EQ(again.kind, SyncResult::Kind::Done) << shown(again);
    EXPECT_EQ(view->countWith("SUMMARY:Laat"), 1) << shown(again);
    ASSERT_EQ(desk2.sync(testMoment(11, 1, 0, 9)).kind, SyncResult::Kind::Done);
    EXPECT_EQ(desk2.count(List::Afspraken, "Laat"), 1);
}

// Each test above runs once for each server, with a fresh server and empty desks every time.
INSTANTIATE_TEST_SUITE_P(Servers, BothServers, ::testing::Values("radicale", "xandikos"));

// ---- Radicale alone: a token it no longer knows, and writes that race the phone's

using Radicale = Engine;

// After a normal sync the remembered token is replaced by one the server never gave out. The desk
// must then read the whole calendar again and recognise its own two events.
TEST_P(Radicale, ATokenTheServerNoLongerKnowsStartsAfreshWithoutDoubles)
{
    SyncDesk desk(*server);
    desk.add(List::Afspraken, afspraak("20-01-2027", "09:45", "10:00", "Een"));
    desk.add(List::Afspraken, afspraak("21-01-2027", "09:45", "10:00", "Twee"));
    ASSERT_EQ(desk.sync().kind, SyncResult::Kind::Done);
    view->phone({"add", "phone-drie", "Drie", "20270122T080000Z"});
    // The account stays the desk's own, so just the memory of where the last sync ended is wrong,
    // not which calendar it belongs to.
    Settings::setSyncMemory(desk.folder(), {desk.settings.account(),
                                            QStringLiteral("http://radicale.org/ns/sync/0000"), {}});
    const SyncResult result = desk.sync();
    ASSERT_EQ(result.kind, SyncResult::Kind::Done) << shown(result);
    // Only Drie is new here. Een and Twee are matched with their records again; otherwise they
    // would be added a second time on one side or the other.
    EXPECT_EQ(result.addedHere, 1) << shown(result);
    EXPECT_EQ(result.addedThere, 0) << shown(result);
    EXPECT_EQ(desk.records(List::Afspraken).size(), 3);
    EXPECT_EQ(view->objects().size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Plain, Radicale, ::testing::Values("radicale"));

using Race = Engine;

TEST_P(Race, AWriteAnsweredPreconditionFailedTakesTheServersVersionAndMergesAgain)
{
    SyncDesk desk(*server);
    desk.add(List::Afspraken, afspraak("20-01-2027", "11:45", "12:00", "Lunch"));
    ASSERT_EQ(desk.sync().kind, SyncResult::Kind::Done);
    // There is one object at this point, so the first key is the address of Lunch. The races below
    // all aim at it.
    const QString href = view->objects().firstKey();
    // Writes the address and the kind of change to the file the server names for this. Opening for
    // writing empties it, so a call replaces the previous order. It must come before the sync it
    // is to disturb. The ASSERT leaves just the lambda, not the test.
    auto race = [&](const char *kind) {
        QFile file(server->value(QStringLiteral("race")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((href + u'\t' + QString::fromLatin1(kind) + u'\n').toUtf8());
    };

    // The phone set a place the moment before: taken in, and the edit made on it.
    race("location");
    desk.edit(List::Afspraken, "Lunch", afspraak("20-01-2027", "11:45", "12:00", "Lunch met Ben"));
    const SyncResult merged = desk.sync();
    ASSERT_EQ(merged.kind, SyncResult::Kind::Done) << shown(merged);
    // A place has no field in a record, so the server's newer version does not clash with the new
    // description: the write is repeated on top of it.
    EXPECT_TRUE(merged.conflicts.isEmpty()) << shown(merged);
    const QByteArray lunch = view->with("SUMMARY:Lunch met Ben");
    EXPECT_TRUE(lunch.contains("LOCATION:Op de gang")) << lunch.toStdString();

    // The phone changed the summary the moment before: both versions stay.
    race("summary");
    // This time both sides touch the description, which a record does hold, so the refused write
    // ends as a conflict.
    desk.edit(List::Afspraken, "Lunch met Ben",
              afspraak("20-01-2027", "12:45", "13:00", "Lunch om een"));
    const SyncResult both = desk.sync();
    ASSERT_EQ(both.kind, SyncResult::Kind::Done) << shown(both);
    EXPECT_EQ(both.conflicts.size(), 1) << shown(both);
    EXPECT_EQ(view->countWith("SUMMARY:Lunch met Ben (telefoon)"), 1);
    EXPECT_EQ(view->countWith("SUMMARY:Lunch om een"), 1);
    // The record from here and the phone's version, which the sync brought in as a second record.
    EXPECT_EQ(desk.records(List::Afspraken).size(), 2);

    // A delete the phone's place change came before: the delete goes through after all.
    race("location");
    // The phone's version stayed at the first address in the conflict, so the race hits the very
    // event being deleted.
    desk.remove(List::Afspraken, "Lunch met Ben (telefoon)");
    const SyncResult removed = desk.sync();
    ASSERT_EQ(removed.kind, SyncResult::Kind::Done) << shown(removed);
    // An edit of the description would have won from the delete. A changed place is nothing the
    // record holds, so the delete is tried again on the newer version.
    EXPECT_EQ(removed.removedThere, 1) << shown(removed);
    // Searches for the bare text, so the summary with "(telefoon)" would be counted too. The one
    // object left is Lunch om een.
    EXPECT_EQ(view->countWith("Lunch met Ben"), 0);
    EXPECT_EQ(view->objects().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Proxy, Race, ::testing::Values("radicale-race"));

} // namespace
