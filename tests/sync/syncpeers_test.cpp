// The sync among several devices on one calendar: two desktops and the phone, and another real
// client, vdirsyncer with khal reading what it brings.
#include "../planwacht/qtprint.h"
#include "serverview.h"
#include "syncdesk.h"
#include "syncresult.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

using namespace Core;
using namespace Core::Sync;
using List = AppointmentBook;

namespace {

// Every record of the three lists, each list sorted: what two desktops must hold alike.
QList<QList<QStringList>> everything(SyncDesk &desk)
{
    QList<QList<QStringList>> all;
    for (List::List list : {List::Afspraken, List::Herhaald, List::Verjaardagen}) {
        QList<QStringList> records = desk.records(list);
        // Records reach two desktops in different orders, so only their content is compared. The
        // lists themselves keep the order of the loop: index 0 is Afspraken, which the tests rely
        // on.
        std::sort(records.begin(), records.end());
        all.append(records);
    }
    return all;
}

// Another desktop with vdirsyncer and khal, each config and file in a folder of its own.
class KhalDesk
{
public:
    KhalDesk(const TestServer &server, const QString &collection)
        : m_collection(collection)
    {
        // All paths in both configs lie under this temporary folder, and run() points HOME there
        // too, so the user's own vdirsyncer and khal data stay out of it.
        QDir root(m_dir.path());
        root.mkpath(QStringLiteral("home"));
        root.mkpath(QStringLiteral("status"));
        // vdirsyncer asks before it makes a missing folder: made first, it asks nothing.
        root.mkpath(QStringLiteral("calendars/") + collection);
        write(QStringLiteral("password"), "annapw");
        // The `verify` line is added only when the server has a certificate file of its own;
        // without one the setting is left out altogether. In the pair, a is the local folder and b
        // the server, so "b wins" lets the server's version win a conflict.
        const QString ca = server.value(QStringLiteral("ca"));
        write(QStringLiteral("vdirsyncer.config"),
              QStringLiteral("[general]\n"
                             "status_path = \"%1/status/\"\n"
                             "[pair werk]\n"
                             "a = \"local\"\n"
                             "b = \"remote\"\n"
                             "collections = [\"%2\"]\n"
                             "conflict_resolution = \"b wins\"\n"
                             "[storage local]\n"
                             "type = \"filesystem\"\n"
                             "path = \"%1/calendars/\"\n"
                             "fileext = \".ics\"\n"
                             "[storage remote]\n"
                             "type = \"caldav\"\n"
                             "url = \"%3\"\n"
                             "username = \"anna\"\n"
                             "password.fetch = [\"command\", \"cat\", \"%1/password\"]\n")
                      .arg(m_dir.path(), collection, server.url().toString())
                      .toUtf8() +
                  (ca.isEmpty() ? QByteArray() : "verify = \"" + ca.toUtf8() + "\"\n"));
        // QString::arg replaces only a percent sign followed by a number, so %1 and %2 are filled
        // in while %H:%M and %Y-%m-%d reach khal untouched.
        write(QStringLiteral("khal.config"), QStringLiteral("[calendars]\n"
                                                            "[[werk]]\n"
                                                            "path = %1/calendars/%2/\n"
                                                            "type = calendar\n"
                                                            "[sqlite]\n"
                                                            "path = %1/khal.db\n"
                                                            "[locale]\n"
                                                            "local_timezone = Europe/Amsterdam\n"
                                                            "default_timezone = Europe/Amsterdam\n"
                                                            "timeformat = %H:%M\n"
                                                            "dateformat = %Y-%m-%d\n"
                                                            "longdateformat = %Y-%m-%d\n"
                                                            "datetimeformat = %Y-%m-%d %H:%M\n"
                                                            "longdatetimeformat = %Y-%m-%d %H:%M\n"
                                                            "[default]\n"
                                                            "default_calendar = werk\n")
                                                 .arg(m_dir.path(), collection)
                                                 .toUtf8());
    }

    // vdirsyncer's discovery of the calendar, then one sync.
    void discover() { run(QStringLiteral("vdirsyncer"), {QStringLiteral("discover")}); }
    void vdirsyncer() { run(QStringLiteral("vdirsyncer"), {QStringLiteral("sync")}); }
    // What khal lists on `day`: "10:00 Tandarts", or the title alone for a whole day.
    QStringList day(const QString &day)
    {
        // The day is given twice, as start and as end, which limits the list to that one day. The
        // empty day format leaves a blank heading, dropped by SkipEmptyParts. A whole-day event
        // has an empty start time, so its line begins with a space, which trimmed() removes.
        const QString out =
            run(QStringLiteral("khal"), {QStringLiteral("list"), QStringLiteral("--format"),
                                         QStringLiteral("{start-time} {title}"),
                                         QStringLiteral("--day-format"), QString(), day, day});
        QStringList lines;
        for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts))
            lines.append(line.trimmed());
        return lines;
    }
    // khal new ARGUMENTS, in the calendar werk.
    void add(const QStringList &arguments)
    {
        run(QStringLiteral("khal"),
            QStringList{QStringLiteral("new"), QStringLiteral("-a"), QStringLiteral("werk")} +
                arguments);
    }
    // The vdir's files (the objects as vdirsyncer keeps them), each with its text.
    QMap<QString, QByteArray> files() const
    {
        // Keyed by full path, so that a key can be opened or removed as it is. A file that can't
        // be opened is left out.
        QMap<QString, QByteArray> found;
        const QDir vdir(m_dir.filePath(QStringLiteral("calendars/") + m_collection));
        for (const QString &name : vdir.entryList({QStringLiteral("*.ics")}, QDir::Files)) {
            QFile file(vdir.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                found.insert(vdir.filePath(name), file.readAll());
        }
        return found;
    }
    // The vdir's file holding `text`; empty when none or more do.
    QString fileWith(const QByteArray &text) const
    {
        QStringList found;
        const QMap<QString, QByteArray> all = files();
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            // This looks for a piece of the text, so "SUMMARY:Tandarts" also finds
            // "SUMMARY:Tandarts Jan". With two matches the caller gets an empty name rather than
            // an arbitrary one of them.
            if (it.value().contains(text))
                found.append(it.key());
        }
        return found.size() == 1 ? found.first() : QString();
    }

private:
    // A void helper because ASSERT_TRUE returns from its function, which GoogleTest doesn't allow
    // in a constructor. A failure here ends only this write; the constructor goes on. The file is
    // closed on return, so its data is on disk before a program reads it.
    void write(const QString &name, const QByteArray &data)
    {
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    QString run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        // Starts from the system's environment, so that the programs are still found through PATH,
        // and then replaces what would make the output depend on the machine: the home folders,
        // the language and the time zone.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           m_dir.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Amsterdam"));
        process.setProcessEnvironment(environment);
        // A program that asks a question reads end-of-file at once, instead of waiting for an
        // answer until the time limit.
        process.setStandardInputFile(QProcess::nullDevice());
        // The config's name comes from the program's, so the constructor must write one named
        // exactly after each program that is run.
        const QString config = m_dir.filePath(program + QStringLiteral(".config"));
        process.start(program, QStringList{QStringLiteral("-c"), config} + arguments);
        // False after a minute, but also when the program could not be started. Both fail the
        // expectation below, which prints the arguments and all output. It is an EXPECT because a
        // function with a return value can't use ASSERT.
        const bool finished = process.waitForFinished(60000);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit &&
                    process.exitCode() == 0)
            << program.toStdString() << ' ' << arguments.join(u' ').toStdString() << ":\n"
            << out.toStdString() << err.toStdString();
        return out;
    }

    QTemporaryDir m_dir;
    QString m_collection;
};

class Devices : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        // Every test gets a server of its own. When it reports an error, SetUp stops before the
        // view is made and GoogleTest skips the test body, so no test meets a null view.
        server = std::make_unique<TestServer>(QString::fromLatin1(GetParam()));
        ASSERT_EQ(server->error().toStdString(), "");
        view = std::make_unique<ServerView>(*server);
    }

    // What the phone sees: each event's start (UTC) and summary.
    QStringList phoneSees() { return view->phone({"starts", "-"}).split('\n', Qt::SkipEmptyParts); }

    void sync(SyncDesk &desk)
    {
        const SyncResult result = desk.sync();
        // ASSERT ends only this helper, not the test that called it, so after a failed sync the
        // test carries on and may report more failures that follow from the first.
        ASSERT_EQ(result.kind, SyncResult::Kind::Done) << shown(result);
        EXPECT_TRUE(result.conflicts.isEmpty()) << shown(result);
    }

    // Declared before the view, which is built on it, so that it is destroyed after the view.
    std::unique_ptr<TestServer> server;
    std::unique_ptr<ServerView> view;
};

TEST_P(Devices, AChangeOnOneDesktopReachesTheOtherAndThePhoneAndThePhonesReachesBothDesktops)
{
    SyncDesk a(*server);
    SyncDesk b(*server);
    // The fields are date, alarm time, starting time and text. The event starts at 10:00 in
    // Amsterdam, which in winter is 09:00 UTC, and so the phone sees 20270120T0900Z.
    a.add(List::Afspraken, afspraak("20-01-2027", "09:45", "10:00", "Tandarts"));
    a.add(List::Afspraken, afspraak("21-01-2027", "09:45", "10:00", "Overleg"));
    b.add(List::Verjaardagen, {"12-03", "Anna"});
    view->phone({"add", "phone-kapper", "Kapper", "20270125T090000Z"});
    sync(a);
    sync(b);
    // Desktop A syncs twice because B's birthday reaches the server only with B's sync, after A's
    // first. B needs one: A's appointments and the phone's event are there already.
    sync(a);
    ASSERT_EQ(everything(a), everything(b));
    ASSERT_EQ(phoneSees(), QStringList({"20270120T0900Z Tandarts", "20270121T0900Z Overleg",
                                        "20270125T0900Z Kapper", "20270312 Verjaardag Anna"}));

    // Desktop A edits, deletes and adds: B and the phone see it after their syncs.
    a.edit(List::Afspraken, "Tandarts", afspraak("20-01-2027", "10:45", "11:00", "Tandarts"));
    a.remove(List::Afspraken, "Overleg");
    a.add(List::Afspraken, afspraak("22-01-2027", "13:50", "14:00", "Nieuw op A"));
    // A goes first, so that its changes are on the server when B looks; one sync each is then
    // enough. In the other order B would need a second.
    sync(a);
    sync(b);
    EXPECT_EQ(b.find(List::Afspraken, "Tandarts"),
              afspraak("20-01-2027", "10:45", "11:00", "Tandarts"));
    EXPECT_EQ(b.count(List::Afspraken, "Overleg"), 0);
    EXPECT_EQ(b.find(List::Afspraken, "Nieuw op A"),
              afspraak("22-01-2027", "13:50", "14:00", "Nieuw op A"));
    EXPECT_EQ(everything(a), everything(b));
    EXPECT_EQ(phoneSees(), QStringList({"20270120T1000Z Tandarts", "20270122T1300Z Nieuw op A",
                                        "20270125T0900Z Kapper", "20270312 Verjaardag Anna"}));

    // The phone edits, moves, deletes and adds: both desktops see it after their syncs.
    view->phone({"edit", "phone-kapper", "Kapper Jan"});
    // An event made on a desktop has a UID the test doesn't know, so it is looked up by its
    // summary. The move to 12:00 UTC is 13:00 in Amsterdam, and the alarm moves along, still a
    // quarter of an hour ahead: 12:45.
    view->phone({"move", uidIn(view->with("SUMMARY:Tandarts")), "20270120T120000Z"});
    view->phone({"delete", uidIn(view->with("SUMMARY:Nieuw op A"))});
    view->phone({"add", "phone-nieuw", "Telefoon nieuw", "20270126T090000Z"});
    sync(a);
    sync(b);
    for (SyncDesk *desk : {&a, &b}) {
        // Index 0 is Afspraken, sorted as text. Dates begin with the day, so this order matches
        // the calendar only within one month, as here. The full comparison also shows that "Nieuw
        // op A" is gone.
        EXPECT_EQ(everything(*desk).at(0),
                  QList<QStringList>({afspraak("20-01-2027", "12:45", "13:00", "Tandarts"),
                                      afspraak("25-01-2027", "09:45", "10:00", "Kapper Jan"),
                                      afspraak("26-01-2027", "09:45", "10:00", "Telefoon nieuw")}));
        EXPECT_EQ(desk->records(List::Verjaardagen), QList<QStringList>({{"12-03", "Anna"}}));
    }

    // Desktop B's change reaches A and the phone, and then all is settled.
    b.edit(List::Afspraken, "Telefoon nieuw",
           afspraak("26-01-2027", "15:45", "16:00", "Telefoon nieuw"));
    sync(b);
    sync(a);
    EXPECT_EQ(a.find(List::Afspraken, "Telefoon nieuw"),
              afspraak("26-01-2027", "15:45", "16:00", "Telefoon nieuw"));
    EXPECT_EQ(everything(a), everything(b));
    EXPECT_TRUE(phoneSees().contains("20270126T1500Z Telefoon nieuw"))
        << phoneSees().join(", ").toStdString();
    // One request is all a sync takes when there is nothing to do. A higher number would mean that
    // a desktop still sends or fetches something after both already agree, as when two desktops
    // keep rewriting each other's events.
    EXPECT_EQ(a.sync().requests, 1);
    EXPECT_EQ(b.sync().requests, 1);
}

TEST_P(Devices, KhalSeesPlanwachtsEditDeleteAndNewAndPlanwachtSeesKhalsAfterOneSyncEach)
{
    // The calendar's path ends in a slash, so its last section is empty and the name is the one
    // before it: "/anna/werk/" gives "werk".
    KhalDesk khal(*server, server->value(QStringLiteral("calendar")).section(u'/', -2, -2));
    SyncDesk desk(*server);
    desk.add(List::Afspraken, afspraak("20-01-2027", "09:45", "10:00", "Tandarts"));
    desk.add(List::Herhaald, {"08:00", "07:55", "1", "Ontbijt"});
    desk.add(List::Verjaardagen, {"12-03", "Anna"});
    khal.add({"-m", "15m", "2027-01-25", "10:00", "11:00", "Kapper"});

    // The first sync both ways: what each had reaches the other.
    khal.discover();
    // The first run brings Kapper to the server, the desk's sync fetches it and sends its own
    // records, and the second run brings those to khal. Discovery has to come first, as vdirsyncer
    // refuses to sync a collection it hasn't discovered.
    khal.vdirsyncer();
    sync(desk);
    khal.vdirsyncer();
    EXPECT_EQ(desk.find(List::Afspraken, "Kapper"),
              afspraak("25-01-2027", "09:45", "10:00", "Kapper"));
    // Wednesday, Saturday, Monday and Anna's birthday (a Friday).
    EXPECT_EQ(khal.day("2027-01-20"), QStringList({"08:00 Ontbijt", "10:00 Tandarts"}));
    // Ontbijt is missing on this Saturday but present on the Wednesday, Monday and Friday around
    // it, so the repetition has to reach khal with its days and not as a plain daily event.
    EXPECT_EQ(khal.day("2027-01-23"), QStringList());
    EXPECT_EQ(khal.day("2027-01-25"), QStringList({"08:00 Ontbijt", "10:00 Kapper"}));
    EXPECT_EQ(khal.day("2027-03-12"), QStringList({"Verjaardag Anna", "08:00 Ontbijt"}));
    const QString tandarts = uidIn(khal.files().value(khal.fileWith("SUMMARY:Tandarts")));
    // Checked now because the UID is compared again after the edit: two failed lookups would both
    // give an empty text and seem equal.
    ASSERT_FALSE(tandarts.isEmpty());

    // Planwacht edits, deletes and adds: khal has it after one sync of each.
    desk.edit(List::Afspraken, "Tandarts", afspraak("20-01-2027", "10:45", "11:00", "Tandarts"));
    desk.remove(List::Verjaardagen, "Anna");
    desk.add(List::Afspraken, afspraak("22-01-2027", "13:50", "14:00", "Nieuw hier"));
    sync(desk);
    khal.vdirsyncer();
    EXPECT_EQ(khal.day("2027-01-20"), QStringList({"08:00 Ontbijt", "11:00 Tandarts"}));
    EXPECT_EQ(khal.day("2027-03-12"), QStringList({"08:00 Ontbijt"}));
    EXPECT_EQ(khal.day("2027-01-22"), QStringList({"08:00 Ontbijt", "14:00 Nieuw hier"}));
    // An edit, not a delete and an add: the event kept its UID.
    EXPECT_EQ(uidIn(khal.files().value(khal.fileWith("SUMMARY:Tandarts"))), tandarts);

    // khal's side adds (khal new), edits and deletes (its files): Planwacht has it after one
    // sync of each.
    khal.add({"-m", "10m", "2027-01-27", "15:00", "16:00", "Khal nieuw"});
    // The path is looked up before the text changes and kept, as the same file is written back
    // below. Only the summary is replaced, so the UID stays and vdirsyncer sees a changed item
    // instead of a new one.
    const QString edited = khal.fileWith("SUMMARY:Tandarts");
    QByteArray text = khal.files().value(edited);
    text.replace("SUMMARY:Tandarts", "SUMMARY:Tandarts Jan");
    QFile file(edited);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    // Closing writes out what QFile still buffers; vdirsyncer, a separate process, would otherwise
    // read an incomplete file.
    file.close();
    // When no single file matches, fileWith gives an empty name, for which remove returns false,
    // so a failed lookup stops the test here.
    ASSERT_TRUE(QFile::remove(khal.fileWith("SUMMARY:Kapper")));
    // Now vdirsyncer goes first, the reverse of the round before, because the changes start on
    // khal's side and must be on the server before the desk syncs.
    khal.vdirsyncer();
    sync(desk);
    EXPECT_EQ(desk.find(List::Afspraken, "Khal nieuw"),
              afspraak("27-01-2027", "14:50", "15:00", "Khal nieuw"));
    EXPECT_EQ(desk.find(List::Afspraken, "Tandarts Jan"),
              afspraak("20-01-2027", "10:45", "11:00", "Tandarts Jan"));
    // Zero although "Tandarts Jan" is there: count goes by the whole text, unlike fileWith. A
    // leftover record under the old name would show up here.
    EXPECT_EQ(desk.count(List::Afspraken, "Tandarts"), 0);
    EXPECT_EQ(desk.count(List::Afspraken, "Kapper"), 0);
    // Tandarts Jan, Nieuw hier and Khal nieuw.
    EXPECT_EQ(desk.records(List::Afspraken).size(), 3);

    // Settled on both sides.
    khal.vdirsyncer();
    EXPECT_EQ(khal.day("2027-01-27"), QStringList({"08:00 Ontbijt", "15:00 Khal nieuw"}));
    // The same three appointments plus Ontbijt, whose whole repetition is a single file. The
    // birthday and Kapper were deleted, so any higher number would mean that one of them came back
    // or an event was doubled.
    EXPECT_EQ(khal.files().size(), 4);
    EXPECT_EQ(desk.sync().requests, 1);
}

INSTANTIATE_TEST_SUITE_P(Servers, Devices, ::testing::Values("radicale", "xandikos"));

} // namespace
