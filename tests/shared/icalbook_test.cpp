// The iCalendar import into the book and the export from it, through the UID file: a second
// import of the same file adds nothing, an edited appointment keeps the UID it came with, and
// the occurrences of another calendar's series stay out of the export.
#include "appointmentbook.h"
#include "calendarfile.h"
#include "icalbook.h"
#include "icaltestdata.h"
#include "linefile.h"
#include "settings.h"
#include "uidfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Core;
using namespace Core::Ical;
using namespace IcalTest;

namespace {

QDateTime now()
{
    return at("2026-12-15T10:53:30");
}

class IcalBookTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QFile settings(Settings::filePath(dir.path()));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Import]\nHorizonMonths=3\n");
        settings.close();
        ASSERT_TRUE(book.openFolder(dir.path(), DesignPosition).isEmpty());
    }
    ImportResult import(const QByteArray &file)
    {
        return importInto(book, file, {false, now(), amsterdam()});
    }
    QStringList exportedUids()
    {
        QStringList uids;
        for (const Event &event : read(exportBook(book, now(), amsterdam()).data).calendar.events)
            uids.append(event.uid + u' ' + event.summary);
        return uids;
    }

    QTemporaryDir dir;
    AppointmentBook book;
};

// Five sessions of a course (one moved since), a monthly rent, a dentist, and daily work.
const QByteArray File =
    ics("BEGIN:VEVENT\nUID:cursus@elders\nDTSTAMP:20260101T000000Z\nDTSTART:20270107T180000\n"
        "RRULE:FREQ=WEEKLY;COUNT=5\nSUMMARY:Cursus\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:huur@elders\nDTSTAMP:20260101T000000Z\nDTSTART:20270101T080000\n"
        "RRULE:FREQ=MONTHLY\nSUMMARY:Huur\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:tandarts@elders\nDTSTAMP:20260101T000000Z\nDTSTART:20270107T100000\n"
        "SUMMARY:Tandarts\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:werk@elders\nDTSTAMP:20260101T000000Z\nDTSTART:20270104T083000\n"
        "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR\nSUMMARY:Werk\nEND:VEVENT");

} // namespace

TEST_F(IcalBookTest, ASecondImportOfTheSameFileAddsNothingAlsoAfterAnEdit)
{
    const ImportResult first = import(File);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first.horizon, QDate(2027, 3, 15)); // from the settings file
    EXPECT_EQ(first.added().afspraken, 5 + 3 + 1);
    EXPECT_EQ(first.added().herhaald, 1);
    EXPECT_EQ(book.uids().entries().size(), 10);
    EXPECT_EQ(importMessage(first, "a.ics"),
              "Geïmporteerd uit 'a.ics': 9 afspraken en 1 herhaalde afspraak.\n"
              "Als losse afspraken tot 15-03-2027, omdat Planwacht hun herhaling niet zelf kan "
              "volgen: 2\n"
              "    07-01-2027 Cursus: 5 keer\n"
              "    01-01-2027 Huur: 3 keer");

    // The user moves the third session a day on, and imports the same file again.
    const RecordRef third = recordRef(book.afspraken(), Layouts::Afspraken, 4);
    ASSERT_EQ(third.lines.mid(0, 4), QStringList({"21-01-2027", "18:00", "18:00", "Cursus"}));
    QStringList moved = third.lines;
    moved[AfspraakRecord::Datum] = "22-01-2027";
    book.apply(AppointmentBook::Afspraken, RecordChange::replace(third, moved));
    const QStringList before = book.afspraken();

    const ImportResult again = import(File);
    EXPECT_EQ(again.added().total(), 0);
    EXPECT_EQ(again.skipped, (std::map<SkipReason, int>{{SkipReason::AlreadyImported, 4}}));
    EXPECT_EQ(LineFile::load(book.path(AppointmentBook::Afspraken)), before);
}

TEST_F(IcalBookTest, TheExportKeepsTheirUidsAndLeavesTheOccurrencesToTheirCalendar)
{
    import(File);
    book.apply(AppointmentBook::Afspraken,
               RecordChange::add(afspraakLines("20-01-2027", "12:00", "12:00", "Eigen")));
    const QStringList uids = exportedUids();
    ASSERT_EQ(uids.size(), 3);
    EXPECT_EQ(uids.at(0), "tandarts@elders Tandarts");
    EXPECT_TRUE(uids.at(1).startsWith("afspraak-") && uids.at(1).endsWith("@planwacht Eigen"));
    EXPECT_EQ(uids.at(2), "werk@elders Werk");
    const ExportResult result = exportBook(book, now(), amsterdam());
    EXPECT_EQ(result.occurrences, 8);
    EXPECT_EQ(exportMessage(result, "uit.ics"),
              "Geëxporteerd naar 'uit.ics': 2 afspraken en 1 herhaalde afspraak.\n"
              "Niet geëxporteerd: 8 afspraken die een keer zijn van een herhaalde afspraak uit een "
              "andere agenda; die agenda heeft de herhaling zelf.");

    // Edited, the dentist and our own appointment keep their UIDs: a second export updates them.
    for (const QString &what : {QStringLiteral("Tandarts"), QStringLiteral("Eigen")}) {
        const QStringList &lines = book.afspraken();
        for (int i = 0; i < Layouts::Afspraken.completeRecordCount(lines.size()); ++i) {
            const RecordRef ref = recordRef(lines, Layouts::Afspraken, i);
            if (ref.lines.at(AfspraakRecord::Beschrijving) != what)
                continue;
            QStringList later = ref.lines;
            later[AfspraakRecord::Tijd] = "16:15";
            book.apply(AppointmentBook::Afspraken, RecordChange::replace(ref, later));
            break;
        }
    }
    QStringList after = exportedUids();
    after.sort();
    QStringList expected = uids;
    expected.sort();
    EXPECT_EQ(after, expected);
}
