// The UID file: its lines as read and written, and the UID of each record carried through every
// change, whichever program makes it, while the data files keep their formats.
#include "../planwacht/qtprint.h"
#include "appointmentbook.h"
#include "errors.h"
#include "linefile.h"
#include "recordfile.h"
#include "sluimer.h"
#include "sorting.h"
#include "testrecords.h"
#include "uidfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Core;
using namespace TestRecords;

namespace {

// An entry in short: the record's description (or "-" once removed), its place when not the
// first, its UID and RECURRENCE-ID, and the sync's fields.
QStringList shown(const UidTable &table)
{
    QStringList list;
    for (const UidEntry &e : table.entries()) {
        QString text = e.removed ? QStringLiteral("-") : e.record.value(3, e.record.value(1));
        if (e.place > 0)
            text += u'#' + QString::number(e.place);
        text += u' ' + e.calendar.uid;
        if (!e.calendar.recurrenceId.isEmpty())
            text += u' ' + e.calendar.recurrenceId;
        for (auto it = e.syncState.begin(); it != e.syncState.end(); ++it)
            text += u' ' + it.key() + u'=' + it.value().toString();
        list.append(text);
    }
    list.sort();
    return list;
}

QStringList recordIdentity(const QStringList &afspraak)
{
    return afspraak.mid(0, 4);
}

class UidFileTest : public testing::Test
{
protected:
    // The appointments file and its UID file, as another program left them.
    void write(const QStringList &lines, const QStringList &uidLines)
    {
        LineFile::save(path, lines);
        LineFile::save(uidPath, uidLines);
    }
    RecordFile opened()
    {
        RecordFile file(Layouts::Afspraken);
        file.setPath(path);
        file.load();
        return file;
    }
    UidTable uids() const { return UidFile::read(uidPath); }

    QTemporaryDir dir;
    QString path = dir.filePath("Planwacht.dat");
    QString uidPath = dir.filePath("Planwacht_Uid.jsonl");
};

const QStringList A = afspraak("A", "0", "07-03-2004", "09:30", "09:00");
const QStringList B = afspraak("B", "0", "08-03-2004", "09:30", "09:00");
const QStringList C = afspraak("C", "0", "09-03-2004", "09:30", "09:00");

// A has a UID from an import, B none, C a UID and the sync's state.
const QStringList StartLines = {
    R"({"planwacht-uid":1})",
    R"({"list":"afspraken","record":["07-03-2004","09:00","09:30","A"],"uid":"uid-a"})",
    R"({"etag":"\"7\"","href":"/agenda/c.ics","list":"afspraken",)"
    R"("record":["09-03-2004","09:00","09:30","C"],"uid":"uid-c"})",
};

} // namespace

// The format: one JSON object a line after the line that names it; every character outside
// printable ASCII escaped, so the file reads the same in any code page; what this program does
// not know (the sync's fields, a list of a later version, a damaged line) kept as it was.
TEST_F(UidFileTest, LinesAreReadAndWrittenBackWithWhatThisProgramDoesNotKnow)
{
    const QStringList lines = {
        R"({"planwacht-uid":1})",
        R"({"list":"afspraken","record":["07-03-2004","09:00","09:30","Caf\u00e9 \u20ac"],)"
        R"("uid":"a@x","recurrence-id":"20040307T083000Z"})",
        R"({"list":"herhaald","place":2,"record":["09:30","09:00","1","Werk"],"uid":"w@x"})",
        R"({"list":"verjaardagen","removed":true,"uid":"v@x","href":"/v.ics","later":[1,2]})",
        R"({"list":"taken","record":["x"],"uid":"t@x"})",
        R"(niet eens JSON)",
    };
    const UidTable table = UidTable::fromLines(lines);
    EXPECT_EQ(shown(table), QStringList({"- v@x href=/v.ics later=", "Café € a@x 20040307T083000Z",
                                         "Werk#2 w@x"}));
    ASSERT_NE(table.find(UidList::Herhaald, {"09:30", "09:00", "1", "Werk"}, 2), nullptr);
    EXPECT_EQ(table.find(UidList::Herhaald, {"09:30", "09:00", "1", "Werk"}, 0), nullptr);
    EXPECT_TRUE(table.hasUid("v@x"));
    EXPECT_EQ(table.calendarKeys(),
              QSet<QString>({"a@x\n20040307T083000Z", "w@x\n"})); // the removed one is no record

    const QStringList written = table.toLines();
    EXPECT_EQ(written.size(), lines.size());
    EXPECT_EQ(written.at(1),
              R"({"list":"afspraken","record":["07-03-2004","09:00","09:30",)"
              R"("Caf\u00e9 \u20ac"],"uid":"a@x","recurrence-id":"20040307T083000Z"})");
    EXPECT_EQ(written.at(3), R"({"list":"verjaardagen","removed":true,"uid":"v@x",)"
                             R"("href":"/v.ics","later":[1,2]})");
    EXPECT_EQ(written.mid(4), lines.mid(4));
    for (const QString &line : written)
        EXPECT_TRUE(LineFile::isEncodable(line) &&
                    line.toLatin1().toStdString().size() == size_t(line.size()));
    EXPECT_EQ(UidTable::fromLines(written).toLines(), written);
}

// Each kind of change, from the same start: the entry follows its record, a record first
// edited keeps the UID its fields gave it, a removed record takes its entry along unless the
// sync still has to tell the other calendar.
TEST_F(UidFileTest, EveryKindOfChangeCarriesItsRecordsUid)
{
    const QStringList start = afsprakenBestand({A, B, C});
    const QString uidOfB =
        calendarIdentities(UidList::Afspraken, start, UidTable::fromLines(StartLines)).at(1).uid;
    ASSERT_TRUE(uidOfB.startsWith("afspraak-"));
    const QStringList a2 = afspraak("A", "0", "10-03-2004", "09:30", "09:00");
    const QStringList b2 = afspraak("B verzet", "0", "08-03-2004", "10:00", "09:00");
    const struct
    {
        const char *what;
        RecordChange change;
        QStringList entries;
    } cases[] = {
        {"A to another day",
         RecordChange::replace({A, 0}, a2),
         {"A uid-a", "C uid-c etag=\"7\" href=/agenda/c.ics"}},
        {"A by the backup tool's edit",
         RecordChange::edit({A, 0}, a2),
         {"A uid-a", "C uid-c etag=\"7\" href=/agenda/c.ics"}},
        {"B, first edited, keeps what its fields gave",
         RecordChange::replace({B, 0}, b2),
         {"A uid-a", "B verzet " + uidOfB, "C uid-c etag=\"7\" href=/agenda/c.ics"}},
        {"A removed", RecordChange::remove({A, 0}), {"C uid-c etag=\"7\" href=/agenda/c.ics"}},
        {"C removed: kept for the sync, without its record",
         RecordChange::remove({C, 0}),
         {"- uid-c etag=\"7\" href=/agenda/c.ics", "A uid-a"}},
        {"a record that comes with its UID",
         RecordChange::add(afspraak("D", "0", "07-03-2004", "09:30", "09:00"), {"uid-d", "20040307T083000Z"}),
         {"A uid-a", "C uid-c etag=\"7\" href=/agenda/c.ics", "D uid-d 20040307T083000Z"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        write(start, StartLines);
        RecordFile file = opened();
        EXPECT_TRUE(file.apply({c.change}, SorteerOpTijd).written);
        EXPECT_EQ(shown(uids()), c.entries);
        // The data file is as it always was: only the record changed.
        QStringList expected = start;
        c.change.apply(expected, Layouts::Afspraken);
        SorteerOpTijd(expected);
        EXPECT_EQ(LineFile::load(path), expected);
    }
}

// A flag or a plain new record concerns no UID: the UID file is not even looked at, so not even
// its lock held by another program delays the write.
TEST_F(UidFileTest, AFlagOrAPlainNewRecordLeavesTheUidFileAlone)
{
    write(afsprakenBestand({A, B, C}), StartLines);
    const QByteArray before = LineFile::readBytes(uidPath);
    RecordFile file = opened();
    const FileLock other(uidPath);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(file.apply({RecordChange::setFlag({A, 0}, Gemeld)}).written);
    EXPECT_TRUE(file.apply({RecordChange::add(afspraak("Sluimer", "0", "07-03-2004", "09:30", "09:00"))}, SorteerOpTijd).written);
    EXPECT_TRUE(file.apply({RecordChange::replace({B, 0}, afspraak("B", "1", "08-03-2004", "09:30", "09:00"))})
                    .written); // the same record, only its flag
    EXPECT_LT(clock.elapsed(), FileLock::WaitMs / 2);
    EXPECT_EQ(LineFile::readBytes(uidPath), before);
}

// Equal records are allowed; each keeps its own UID by its place among them.
TEST_F(UidFileTest, EqualRecordsKeepTheirOwnUidsByTheirPlace)
{
    const QStringList same = afspraak("Zelfde", "0", "07-03-2004", "09:30", "09:00");
    const QStringList given = afspraak("Zelfde", "1", "07-03-2004", "09:30", "09:00");
    write(afsprakenBestand({same, given, same}), {});
    RecordFile file = opened();
    file.apply({RecordChange::add(same, {"u0", {}})}, SorteerOpTijd);
    // The fourth is added last; the other three take their UIDs on a first edit of each.
    QStringList lines = file.lines();
    EXPECT_EQ(shown(uids()), QStringList({"Zelfde#3 u0"}));

    const QString fieldsUid = calendarIdentities(UidList::Afspraken, lines, uids()).at(0).uid;
    const QStringList ids = [&] {
        QStringList list;
        for (const CalendarIdentity &id : calendarIdentities(UidList::Afspraken, lines, uids()))
            list.append(id.uid);
        return list;
    }();
    EXPECT_EQ(ids, QStringList({fieldsUid, fieldsUid.chopped(10) + "-2@planwacht",
                                fieldsUid.chopped(10) + "-3@planwacht", "u0"}));

    // The second (the one already given) moves an hour on: the others stay what they were.
    const QStringList later = afspraak("Zelfde", "1", "07-03-2004", "10:30", "09:00");
    file.apply({RecordChange::replace({same, 1}, later)}, SorteerOpTijd);
    lines = file.lines();
    EXPECT_EQ(shown(uids()), QStringList({"Zelfde " + ids.at(1), "Zelfde#2 u0"}));
    QStringList after;
    for (const CalendarIdentity &id : calendarIdentities(UidList::Afspraken, lines, uids()))
        after.append(id.uid);
    EXPECT_EQ(after, QStringList({ids.at(0), ids.at(2), "u0", ids.at(1)}));

    // The first goes: the fourth is now the second of its kind, and keeps its UID.
    file.apply({RecordChange::remove({same, 0})}, SorteerOpTijd);
    EXPECT_EQ(shown(uids()), QStringList({"Zelfde " + ids.at(1), "Zelfde#1 u0"}));
}

// Records nobody edited keep the UID they have always had: made from their kind and fields.
TEST_F(UidFileTest, ARecordWithoutAnEntryKeepsTheUidItsFieldsGiveIt)
{
    auto sha = [](const QString &fields) {
        return QString::fromLatin1(
            QCryptographicHash::hash(fields.toUtf8(), QCryptographicHash::Sha1).toHex().left(24));
    };
    const QStringList afspraken =
        afsprakenBestand({afspraak("Tandarts", "0", "07-03-2027", "10:00", "09:45"),
                          afspraak("Tandarts", "1", "07-03-2027", "10:00", "09:30"),
                          afspraak("Geen alarm", "0", "07-03-2027", "10:00", "xx:xx")});
    const QList<CalendarIdentity> ids = calendarIdentities(UidList::Afspraken, afspraken, {});
    EXPECT_EQ(ids.at(0).uid, "afspraak-" + sha("07-03-2027\n10:00\nTandarts\n") + "@planwacht");
    EXPECT_EQ(ids.at(1).uid, "afspraak-" + sha("07-03-2027\n10:00\nTandarts\n") + "-2@planwacht");
    EXPECT_TRUE(ids.at(2).uid.isEmpty()); // never exported
    EXPECT_EQ(calendarIdentities(UidList::Herhaald, {"08:30", "08:20", "1", "Werk"}, {}).at(0).uid,
              "herhaald-" + sha("08:30\n1\nWerk\n") + "@planwacht");
    EXPECT_EQ(calendarIdentities(UidList::Verjaardagen, {"12-05", "Jan"}, {}).at(0).uid,
              "verjaardag-" + sha("12-05\nJan\n") + "@planwacht");
    // A UID an entry holds is passed over.
    const UidTable taken = UidTable::fromLines(
        {R"({"list":"herhaald","record":["x"],"uid":")" + ids.at(0).uid + R"("})"});
    EXPECT_EQ(calendarIdentities(UidList::Afspraken, afspraken, taken).at(0).uid, ids.at(1).uid);
}

// Planwacht's book, PlanwachtBackup's pane on the same file and Belmelder's snooze, each from
// what it last read: every write carries the UIDs, also when it is made again on what another
// program wrote meanwhile. A backup file has no UID file.
TEST_F(UidFileTest, EveryProgramsWriteCarriesTheUidsAlsoInAMerge)
{
    write(afsprakenBestand({A, B, C}), StartLines);
    LineFile::save(dir.filePath("Planwacht_Herhaald.dat"), {});
    LineFile::save(dir.filePath("Planwacht_Verjaardagen.dat"), {});
    AppointmentBook book;
    book.setFolder(dir.path());
    book.load(AppointmentBook::Afspraken);
    RecordFile pane = opened();

    const QStringList c2 = afspraak("C", "0", "11-03-2004", "09:30", "09:00");
    pane.apply({RecordChange::edit({C, 0}, c2)}, SorteerOpTijd);
    // Belmelder puts off an alarm whose record is not in the file: a record of its own.
    ASSERT_TRUE(Sluimer::snooze(dir.path(), {"07-03-2004", "08:55", "09:30", "Sluimer"},
                                QDateTime(QDate(2004, 3, 7), QTime(8, 55)), 5)
                    .done);
    const QStringList a2 = afspraak("A", "0", "12-03-2004", "09:30", "09:00");
    const WriteResult result =
        book.apply(AppointmentBook::Afspraken, RecordChange::replace({A, 0}, a2));
    EXPECT_TRUE(result.merged);
    EXPECT_EQ(shown(uids()), QStringList({"A uid-a", "C uid-c etag=\"7\" href=/agenda/c.ics"}));
    EXPECT_EQ(uids().find(UidList::Afspraken, recordIdentity(a2), 0)->calendar.uid, "uid-a");
    EXPECT_EQ(uids().find(UidList::Afspraken, recordIdentity(c2), 0)->calendar.uid, "uid-c");

    // A backup file: the same changes, and no UID file beside it.
    QTemporaryDir backups;
    const QString bak = backups.filePath("Planwacht.dat.bak");
    LineFile::save(bak, backupFile({A, B}));
    RecordFile backup(Layouts::Backup);
    backup.setPath(bak);
    backup.load();
    backup.apply({RecordChange::replace({A, 0}, a2), RecordChange::remove({B, 0})});
    EXPECT_EQ(QDir(backups.path()).entryList(QDir::Files), QStringList({"Planwacht.dat.bak"}));
}

// A text editor takes no lock and writes no UID file: the record it changed loses its UID (and
// its entry goes at the next write), the others keep theirs; an entry the sync still needs stays
// as removed.
TEST_F(UidFileTest, AChangeMadeWithoutTheLockLosesOnlyThatRecordsUid)
{
    write(afsprakenBestand({A, B, C}), StartLines);
    RecordFile file = opened();
    LineFile::save(path, afsprakenBestand({afspraak("A in de editor", "0", "07-03-2004", "09:30", "09:00"), B,
                                           afspraak("C in de editor", "0", "09-03-2004", "09:30", "09:00")}));
    EXPECT_EQ(shown(uids()).size(), 2); // nothing written yet
    const QStringList b2 = afspraak("B", "0", "13-03-2004", "09:30", "09:00");
    file.apply({RecordChange::replace({B, 0}, b2)}, SorteerOpTijd);
    const QString uidOfB = shown(uids()).value(1).section(' ', 1);
    EXPECT_EQ(shown(uids()), QStringList({"- uid-c etag=\"7\" href=/agenda/c.ics", "B " + uidOfB}));
    EXPECT_TRUE(uidOfB.startsWith("afspraak-"));
}

// The UID file is taken after the data file. Held by another program, the change waits in
// memory as any change that could not be written does, and its UID moves with the next write.
TEST_F(UidFileTest, AChangeThatCannotHaveTheUidFileWaitsWithItsUidForTheNextWrite)
{
    write(afsprakenBestand({A, B, C}), StartLines);
    RecordFile file = opened();
    const QStringList a2 = afspraak("A", "0", "10-03-2004", "09:30", "09:00");
    {
        const FileLock other(uidPath);
        try {
            file.apply({RecordChange::replace({A, 0}, a2)}, SorteerOpTijd);
            ADD_FAILURE() << "written while another program held the UID file";
        } catch (const PlatformError &error) {
            EXPECT_EQ(error.text(), PlatformError::cannotCreateFile(uidPath).text());
        }
    }
    EXPECT_EQ(LineFile::load(path), afsprakenBestand({A, B, C}));
    EXPECT_EQ(shown(uids()).value(0), "A uid-a");
    EXPECT_EQ(uids().find(UidList::Afspraken, recordIdentity(A), 0)->calendar.uid, "uid-a");

    file.apply({RecordChange::setFlag({B, 0}, Gemeld)}, SorteerOpTijd);
    EXPECT_EQ(LineFile::load(path), afsprakenBestand({B.mid(0, 4) + QStringList{"1"}, C, a2}));
    EXPECT_EQ(uids().find(UidList::Afspraken, recordIdentity(a2), 0)->calendar.uid, "uid-a");
    EXPECT_EQ(uids().find(UidList::Afspraken, recordIdentity(A), 0), nullptr);
}

// Planwacht's book on the appointments and on the recurring ones (as two programs), two of
// PlanwachtBackup's panes and two snoozing Belmelders write one folder at the same moment, each
// from what it last read: at the end every record still has the UID it came with, every removed
// one took its entry along (or left it for the sync), and no entry names a record that is gone.
TEST_F(UidFileTest, ProgramsWritingAtTheSameMomentKeepEveryUid)
{
    QStringList afspraken = {"107", "192"};
    QStringList herhaald;
    QStringList uidLines = {R"({"planwacht-uid":1})"};
    auto entry = [&](const QString &list, const QStringList &identity, int k) {
        // Every other one carries the sync's state, which outlives its record.
        const QString sync = k % 2 == 0 ? QStringLiteral(R"(,"href":"/h.ics")") : QString();
        uidLines << R"({"list":")" + list + R"(","record":[")" + identity.join(R"(",")") +
                        R"("],"uid":"uid-)" + identity.last() + '"' + sync + '}';
    };
    for (int k = 0; k < 20; ++k) {
        for (const QString &prefix : {QStringLiteral("P"), QStringLiteral("B")}) {
            const QStringList record = afspraak(prefix + QString::number(k), "0", "02-03-2004", "09:30", "09:00");
            afspraken += record;
            entry("afspraken", recordIdentity(record), k);
        }
        const QStringList werk = {"09:00", "08:55", "1", "H" + QString::number(k)};
        herhaald += werk;
        entry("herhaald", werk, k);
    }
    write(afspraken, uidLines);
    LineFile::save(dir.filePath("Planwacht_Herhaald.dat"), herhaald);
    const QString start = dir.filePath("start");
    QList<QProcess *> writers;
    const std::pair<const char *, int> roles[] = {{"planwacht", 1}, {"herhaald", 2},
                                                  {"backup", 3},    {"backup", 4},
                                                  {"sluimer", 5},   {"sluimer", 6}};
    for (const auto &[role, number] : roles) {
        auto *process = new QProcess;
        process->start(UID_WRITER, {dir.path(), role, QString::number(number), "150", start});
        ASSERT_TRUE(process->waitForStarted());
        writers.append(process);
    }
    QFile(start).open(QIODevice::WriteOnly);
    for (QProcess *process : writers) {
        EXPECT_TRUE(process->waitForFinished(60000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        delete process;
    }

    const UidTable table = uids();
    QSet<QString> present;
    int snoozed = 0;
    for (UidList list : {UidList::Afspraken, UidList::Herhaald}) {
        const bool appointments = list == UidList::Afspraken;
        const QStringList lines =
            LineFile::load(dir.filePath(appointments ? "Planwacht.dat" : "Planwacht_Herhaald.dat"));
        const RecordLayout layout = layoutOf(list);
        const QList<CalendarIdentity> ids = calendarIdentities(list, lines, table);
        for (int i = 0; i < layout.completeRecordCount(lines.size()); ++i) {
            const QString name =
                lines.at(layout.line(i, appointments ? int(AfspraakRecord::Beschrijving)
                                                     : int(HerhRecord::Beschrijving)));
            if (name.startsWith('S')) {
                ++snoozed;
                EXPECT_TRUE(ids.at(i).uid.endsWith("@planwacht")) << name.toStdString();
                continue;
            }
            present.insert(name);
            EXPECT_EQ(ids.at(i).uid, "uid-" + name);
        }
    }
    EXPECT_GT(snoozed, 0);
    EXPECT_LT(present.size(), 60) << "some records were removed";
    QSet<QString> live;
    QSet<QString> removed;
    for (const UidEntry &e : table.entries())
        (e.removed ? removed : live).insert(e.calendar.uid.mid(4));
    EXPECT_EQ(live, present);
    QSet<QString> removedWithState;
    for (const QString &line : uidLines) {
        const QString name = line.section("\"uid\":\"uid-", 1).section('"', 0, 0);
        if (line.contains("href") && !present.contains(name))
            removedWithState.insert(name);
    }
    EXPECT_EQ(removed, removedWithState);
}
