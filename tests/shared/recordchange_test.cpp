// A change names its record by identity and is made by one rule, in memory and on another
// program's file alike.
#include "linefile.h"
#include "recordchange.h"
#include "recordfile.h"
#include "testrecords.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Core;
using namespace TestRecords;

namespace {

using Result = RecordChange::Result;

RecordRef ref(const QStringList &record, int occurrence = 0)
{
    return {record, occurrence};
}

// The record cut short at the end of a hand-edited file: no time, description or flag.
const QStringList PartialRecord = {"09-03-2004", "10:00"};

} // namespace

// Every kind of change on a file that ends in a whole record, in a partial record, and one that
// holds no record at all. Each is made twice: on the lines in memory, and again on what another
// program wrote meanwhile (only the window position moved there). Both give the same bytes.
TEST(RecordChangeApply, InMemoryAndOnAnotherProgramsFileGiveTheSameBytes)
{
    const QStringList a = afspraak("A", "0", "07-03-2004", "09:30", "09:00"), b = afspraak("B", "0", "08-03-2004", "09:30", "09:00");
    const QStringList empty = afsprakenBestand({});
    const QStringList whole = afsprakenBestand({a, b});
    const QStringList truncated = afsprakenBestand({a}) + PartialRecord;
    const QStringList added = afspraak("N", "0", "01-01-2004", "09:30", "09:00");
    const struct
    {
        const char *name;
        QStringList file;
        RecordChange change;
        QStringList expected; // records only, behind the position lines
    } cases[] = {
        {"add to whole", whole, RecordChange::add(added), a + b + added},
        {"add before a partial record", truncated, RecordChange::add(added),
         a + added + PartialRecord},
        {"add to empty", empty, RecordChange::add(added), added},
        {"replace", whole, RecordChange::replace(ref(a), added), added + b},
        {"replace the partial record", truncated, RecordChange::replace(ref(PartialRecord), added),
         a + added},
        {"edit keeps the flag", afsprakenBestand({a, afspraak("B", "1", "08-03-2004", "09:30", "09:00")}),
         RecordChange::edit(ref(b), afspraak("B2", "0", "08-03-2004", "09:30", "09:00")),
         a + afspraak("B2", "1", "08-03-2004", "09:30", "09:00")},
        {"edit with the flag as it was seen", whole,
         RecordChange::edit(ref(b), afspraak("B2", "1", "08-03-2004", "09:30", "09:00")),
         a + afspraak("B2", "1", "08-03-2004", "09:30", "09:00")},
        {"edit the partial record", truncated, RecordChange::edit(ref(PartialRecord), added),
         a + added},
        {"remove", whole, RecordChange::remove(ref(b)), a},
        {"remove the partial record", truncated, RecordChange::remove(ref(PartialRecord)), a},
        {"flag", whole, RecordChange::setFlag(ref(b), "1"), a + afspraak("B", "1", "08-03-2004", "09:30", "09:00")},
        {"flag before a partial record", truncated, RecordChange::setFlag(ref(a), "1"),
         afspraak("A", "1", "07-03-2004", "09:30", "09:00") + PartialRecord},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("Planwacht.dat");
        const QStringList position = {"300", "400"};

        // In memory: the file as the other program leaves it, known before the change.
        LineFile::save(path, position + c.file.mid(2));
        RecordFile inMemory(Layouts::Afspraken);
        inMemory.setPath(path);
        inMemory.load();
        EXPECT_FALSE(inMemory.apply({c.change}).merged) << c.name;
        const QByteArray expected = LineFile::encode(position + c.expected);
        EXPECT_EQ(LineFile::readBytes(path), expected) << c.name;

        // Made again on the other program's write.
        LineFile::save(path, c.file);
        RecordFile mine(Layouts::Afspraken);
        mine.setPath(path);
        mine.load();
        RecordFile theirs(Layouts::Afspraken);
        theirs.setPath(path);
        theirs.load();
        theirs.apply({RecordChange::setHeader(position)});
        const WriteResult result = mine.apply({c.change});
        EXPECT_TRUE(result.merged) << c.name;
        EXPECT_EQ(result.gone, 0) << c.name;
        EXPECT_EQ(LineFile::readBytes(path), expected) << c.name;
        EXPECT_EQ(mine.lines(), position + c.expected) << c.name;
    }
}

TEST(RecordChangeApply, AFlagSetMeanwhileNeverMakesARecordAnotherOne)
{
    // Loaded with the flag "0"; another program reported it since.
    QStringList lines = afsprakenBestand({afspraak("A", "0", "07-03-2004", "09:30", "09:00"), afspraak("B", "1", "07-03-2004", "09:30", "09:00")});
    const RecordRef bravo = ref(afspraak("B", "0", "07-03-2004", "09:30", "09:00"));
    QStringList removed = lines;
    EXPECT_EQ(RecordChange::remove(bravo).apply(removed, Layouts::Afspraken), Result::Applied);
    EXPECT_EQ(removed, afsprakenBestand({afspraak("A", "0", "07-03-2004", "09:30", "09:00")}));

    QStringList changed = lines;
    EXPECT_EQ(RecordChange::replace(bravo, afspraak("B2", "0", "07-03-2004", "09:30", "09:00")).apply(changed, Layouts::Afspraken),
              Result::Applied);
    EXPECT_EQ(changed, afsprakenBestand({afspraak("A", "0", "07-03-2004", "09:30", "09:00"), afspraak("B2", "0", "07-03-2004", "09:30", "09:00")}));

    // An edit that leaves the flag alone keeps the mark the other program set.
    QStringList edited = lines;
    EXPECT_EQ(RecordChange::edit(bravo, afspraak("B2", "0", "07-03-2004", "09:30", "09:00")).apply(edited, Layouts::Afspraken),
              Result::Applied);
    EXPECT_EQ(edited, afsprakenBestand({afspraak("A", "0", "07-03-2004", "09:30", "09:00"), afspraak("B2", "1", "07-03-2004", "09:30", "09:00")}));

    // Without a flag every line counts: another kind code is another recurring appointment.
    QStringList herhaald = {"09:00", "08:55", "1", "Werk"};
    EXPECT_EQ(RecordChange::remove(ref({"09:00", "08:55", "2", "Werk"}))
                  .apply(herhaald, Layouts::Herhaald),
              Result::Gone);
}

TEST(RecordChangeApply, EqualRecordsAreToldApartByTheirPlaceAmongEquals)
{
    const QStringList x = afspraak("X", "0", "07-03-2004", "09:30", "09:00"), y = afspraak("Y", "0", "07-03-2004", "09:30", "09:00");
    const QStringList lines = afsprakenBestand({x, y, afspraak("X", "1", "07-03-2004", "09:30", "09:00")});
    EXPECT_EQ(recordRef(lines, Layouts::Afspraken, 2), ref(afspraak("X", "1", "07-03-2004", "09:30", "09:00"), 1));
    EXPECT_EQ(findRecord(lines, Layouts::Afspraken, ref(x, 1)), 2);
    // Fewer equal records than counted (another program removed one): the last of them.
    EXPECT_EQ(findRecord(lines, Layouts::Afspraken, ref(x, 5)), 2);
    EXPECT_EQ(findRecord(lines, Layouts::Afspraken, ref(afspraak("Z", "0", "07-03-2004", "09:30", "09:00"))), -1);

    QStringList second = lines;
    RecordChange::setFlag(ref(x, 1), "0").apply(second, Layouts::Afspraken);
    EXPECT_EQ(second, afsprakenBestand({x, y, x}));
}

TEST(RecordChangeApply, ChangesThatWouldNotLeaveWholeRecordsChangeNothing)
{
    const QStringList file = afsprakenBestand({afspraak("A", "0", "07-03-2004", "09:30", "09:00")}) + PartialRecord;
    const struct
    {
        const char *name;
        RecordChange change;
        RecordLayout layout;
        Result result;
    } cases[] = {
        {"add of four lines", RecordChange::add({"a", "b", "c", "d"}), Layouts::Afspraken,
         Result::Refused},
        {"replace by six lines", RecordChange::replace(ref(afspraak("A", "0", "07-03-2004", "09:30", "09:00")), afspraak("A", "0", "07-03-2004", "09:30", "09:00") << "x"),
         Layouts::Afspraken, Result::Refused},
        {"flag of a kind without flags", RecordChange::setFlag(ref({"09:00", "09:00"}), "1"),
         Layouts::Verjaardagen, Result::Refused},
        {"flag of a record cut short before its flag",
         RecordChange::setFlag(ref(PartialRecord), "1"), Layouts::Afspraken, Result::Refused},
        {"header of three lines", RecordChange::setHeader({"1", "2", "3"}), Layouts::Afspraken,
         Result::Refused},
        {"remove of a record that is not there", RecordChange::remove(ref(afspraak("Z", "0", "07-03-2004", "09:30", "09:00"))),
         Layouts::Afspraken, Result::Gone},
    };
    for (const auto &c : cases) {
        QStringList lines = file;
        EXPECT_EQ(c.change.apply(lines, c.layout), c.result) << c.name;
        EXPECT_EQ(lines, file) << c.name;
    }
}

TEST(RecordChangeApply, AFileShorterThanItsHeaderGetsTheLinesBeforeARecord)
{
    QStringList backup;
    RecordChange::add(afspraak("A", "0", "07-03-2004", "09:30", "09:00")).apply(backup, Layouts::Backup);
    EXPECT_EQ(backup, QStringList{""} + afspraak("A", "0", "07-03-2004", "09:30", "09:00"));

    QStringList afspraken = {"107"};
    RecordChange::setHeader({"1", "2"}).apply(afspraken, Layouts::Afspraken);
    EXPECT_EQ(afspraken, QStringList({"1", "2"}));
}

// A kind without a header or a flag follows the same rule for a record cut short at the end.
TEST(RecordChangeApply, APartialLastRecordStaysApartAndCanBeRepaired)
{
    const QStringList church = {"08:00", "07:45", "9", "Kerk"},
                      work = {"13:00", "12:50", "1", "Werk"};
    const QStringList tail = {"12:00", "11:55"};
    QStringList data = church + tail;
    RecordChange::add(work).apply(data, Layouts::Herhaald);
    EXPECT_EQ(data, church + work + tail);

    QStringList repaired = data;
    RecordChange::replace(ref(tail), {"12:00", "11:55", "0", "Lunch"})
        .apply(repaired, Layouts::Herhaald);
    const QStringList lunch = {"12:00", "11:55", "0", "Lunch"};
    EXPECT_EQ(repaired, church + work + lunch);

    RecordChange::remove(ref(tail)).apply(data, Layouts::Herhaald);
    EXPECT_EQ(data, church + work);
}
