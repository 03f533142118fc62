// Rules of the backup tool: validity, the ".bak" name, records of damaged files, information texts.
#include "backupfile.h"
#include "testrecords.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace Core;
using namespace Core::Backup;

namespace {

using TestRecords::afspraak;

// The comparison is exact: a blank on either side or a change of case makes the file invalid, and
// so does an empty line before the header.
TEST(BackupFile, ValidOnlyWithTheExactHeaderFirst)
{
    // Spelled out here instead of taken from BackupHeader, so a change in what the program writes
    // or accepts fails this test.
    const QString header = QStringLiteral("[Korvelstade PlanwachtBackup-bestand]");
    EXPECT_TRUE(isValid({header}));
    EXPECT_TRUE(isValid(QStringList{header} + afspraak(QStringLiteral("A"))));
    EXPECT_FALSE(isValid({}));
    EXPECT_FALSE(isValid({header + u' '}));
    EXPECT_FALSE(isValid({u' ' + header}));
    EXPECT_FALSE(isValid({header.toLower()}));
    EXPECT_FALSE(isValid({QString(), header}));
    // A new backup file is the header alone, and so valid before it holds any record.
    EXPECT_EQ(newFile(), QStringList{header});
}

// What follows the last dot of the last path part is replaced, so "a.b.c" becomes "a.b.bak". A
// slash or a colon starts a new part: the dots in "map.v2/oud" and "x.y:oud" stay, and ".bak" is
// put at the end. In ".verborgen" the whole name counts as extension, which leaves ".bak". Blanks
// are kept as typed.
TEST(BackupFile, TypedNamesGetTheBakExtension)
{
    const std::pair<const char *, const char *> cases[] = {
        {"oud", "oud.bak"},         {"oud.txt", "oud.bak"},   {"a.b.c", "a.b.bak"},
        {"oud.", "oud.bak"},        {"test.bak", "test.bak"}, {"map.v2/oud", "map.v2/oud.bak"},
        {"x.y:oud", "x.y:oud.bak"}, {".verborgen", ".bak"},   {"  ", "  .bak"},
    };
    for (const auto &[typed, expected] : cases)
        EXPECT_EQ(bakName(QString::fromUtf8(typed)), QString::fromUtf8(expected)) << typed;
}

TEST(BackupFile, ListsEveryRecordUpToThePartialLastOne)
{
    // Two position lines, then five lines a record: A takes indices 2 to 6 and B 7 to 11.
    const QStringList source = QStringList{QStringLiteral("120"), QStringLiteral("640")} +
                               afspraak(QStringLiteral("A")) + afspraak(QStringLiteral("B"));
    EXPECT_EQ(listItems(source, Layouts::Afspraken), (QStringList{"A", "B"}));
    EXPECT_TRUE(listItems(source.mid(0, 2), Layouts::Afspraken).isEmpty());
    // A file cut inside its position lines gives an empty list as well; nothing may be read past
    // its end.
    EXPECT_TRUE(listItems(source.mid(0, 1), Layouts::Afspraken).isEmpty());
    // Cut after the date, after the description: the partial record is listed with what it has.
    EXPECT_EQ(listItems(source.mid(0, 8), Layouts::Afspraken), (QStringList{"A", ""}));
    // 2 + 5 + 4 = 11 lines: the description is the fourth line of a record, so B has its text and
    // lacks only its mark.
    EXPECT_EQ(listItems(source.mid(0, 11), Layouts::Afspraken), (QStringList{"A", "B"}));

    // A backup has one line before its first record where a source has two; the layout passed
    // along makes that difference.
    const QStringList backup = QStringList{BackupHeader} + afspraak(QStringLiteral("C"));
    EXPECT_EQ(listItems(backup, Layouts::Backup), QStringList{"C"});
    EXPECT_EQ(listItems(backup.mid(0, 3), Layouts::Backup), QStringList{""});
    // A partial record is filled up with empty strings to five lines, so a caller can read each
    // field by its index.
    EXPECT_EQ(record(backup.mid(0, 3), Layouts::Backup, 0),
              (QStringList{"24-12-2001", "19:30", "", "", ""}));
}

// The second argument is the number of records left after the delete. The result is the smaller of
// the old index and that number less one, so an empty list gives -1, the index that details()
// takes as no selection.
TEST(BackupFile, SelectionAfterDelete)
{
    EXPECT_EQ(selectionAfterDelete(1, 2), 1); // the middle of three: the one that moved up
    EXPECT_EQ(selectionAfterDelete(2, 2), 1); // the last of three: the new last one
    EXPECT_EQ(selectionAfterDelete(0, 0), -1);
}

TEST(BackupFile, DetailsOfTheSelectedRecord)
{
    const QStringList lines = QStringList{BackupHeader} + afspraak("A") + afspraak("B", "x");
    const Details none = details(lines, Layouts::Backup, -1);
    EXPECT_EQ((QStringList{none.datum, none.alarmTijd, none.tijd, none.geweest}),
              QStringList(4, QStringLiteral("n.v.t.")));
    const Details a = details(lines, Layouts::Backup, 0);
    EXPECT_EQ((QStringList{a.datum, a.alarmTijd, a.tijd, a.geweest}),
              (QStringList{"24-12-2001", "19:30", "20:00", "Nee"}));
    // The mark "x" counts as been, although the appointment book itself writes "1".
    EXPECT_EQ(details(lines, Layouts::Backup, 1).geweest, QStringLiteral("Ja"));
}

// Seconds go down to an even number: 44:59 shows as 44:58. One second past midnight becomes
// 00:00:00, and a time of exactly midnight is left out, leaving the date alone.
TEST(BackupFile, LastWriteTimeInDutchFormsAtTwoSeconds)
{
    const QDate date(2004, 3, 7);
    EXPECT_EQ(modifiedTimeText(QDateTime(date, QTime(9, 44, 59))),
              QStringLiteral("07-03-2004 09:44:58"));
    EXPECT_EQ(modifiedTimeText(QDateTime(date, QTime(0, 0, 1))), QStringLiteral("07-03-2004"));
}

TEST(BackupFile, InformationTexts)
{
    // Without a file name the count shows as "n.v.t.", whatever number is passed. Lines end in a
    // carriage return alone, not in a line feed.
    EXPECT_EQ(sourceInformation(QString(), 0, {}, std::nullopt),
              QStringLiteral(
                  "Bronbestand:\r\rBestandsnaam: \rGeen bestand geopend\rAantal items: n.v.t.\r"));
    EXPECT_EQ(
        backupInformation(QString(), 0, std::nullopt),
        QStringLiteral(
            "Backupbestand:\r\rBestandsnaam: \rGeen bestand geopend\rAantal items: n.v.t.\r"));

    // Midnight, so the texts below show the date without a time.
    const QDateTime moment(QDate(2004, 3, 7), QTime(0, 0));
    // The file holds Y before X, while the text names X first: the lines "120" and "640" give X
    // 640 and Y 120.
    EXPECT_EQ(sourceInformation(QStringLiteral("/p/Planwacht.dat"), 3, {"120", "640"}, moment),
              QStringLiteral("Bronbestand:\r\rBestandsnaam: \r/p/Planwacht.dat\r\rAantal items: 3\r"
                             "Datum en tijd van laatste wijziging: 07-03-2004\r\r"
                             "Positie van het Planwacht-venster (X en Y gerekend van de "
                             "linkerbovenhoek): \rX: 640\rY: 120"));
    EXPECT_EQ(backupInformation(QStringLiteral("/p/a.bak"), 0, moment),
              QStringLiteral("Backupbestand:\r\rBestandsnaam: \r/p/a.bak\r\rAantal items: 0\r"
                             "Datum en tijd van laatste wijziging: 07-03-2004"));
    // A damaged source without position lines, and a file gone since it was loaded.
    const QString damaged =
        sourceInformation(QStringLiteral("/p/Planwacht.dat"), 0, {"7"}, std::nullopt);
    // The one line left is the first, so 7 is Y and X is the missing one.
    EXPECT_TRUE(damaged.endsWith(QStringLiteral("\rX: n.v.t.\rY: 7"))) << damaged.toStdString();
    EXPECT_TRUE(
        damaged.contains(QStringLiteral("wijziging: onbekend, het bestand bestaat niet meer\r")));
}

TEST(BackupFile, AboutTextEndsWithTheNoticeOfRights)
{
    // The places in the text are fixed: an added or dropped line moves the checks below to another
    // index.
    const QStringList textLines = aboutText().split(u'\r');
    ASSERT_EQ(textLines.size(), 10);
    EXPECT_EQ(textLines.at(0), QStringLiteral("PlanwachtBackup"));
    EXPECT_EQ(textLines.at(1), QStringLiteral("Versie 2.0"));
    EXPECT_TRUE(textLines.at(3).startsWith(QStringLiteral("Geschreven door ")));
    EXPECT_TRUE(textLines.at(3).endsWith(QStringLiteral(" (Korvelstade).")));
    EXPECT_TRUE(textLines.at(7).startsWith(QStringLiteral(
        "Heb je vragen, opmerkingen of wil je informatie over Korvelstade? Mail naar ")));
    EXPECT_EQ(textLines.at(9), rightsText());
}

TEST(BackupFile, KeyCommandsIgnoreKeypadAndMetaButNotShift)
{
    // Qt sets the keypad modifier itself for the Enter key of the keypad, so Ctrl+Enter there
    // works only if that modifier is ignored.
    EXPECT_EQ(
        commandFor(Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, KeyFocus::BronList),
        Command::Add);
    EXPECT_EQ(commandFor(Qt::Key_I, Qt::ControlModifier | Qt::MetaModifier, KeyFocus::Elsewhere),
              Command::Information);
    // Shift does make another key combination, so this one gives no command even with the source
    // list in focus.
    EXPECT_EQ(
        commandFor(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier, KeyFocus::BronList),
        Command::None);
}

} // namespace
