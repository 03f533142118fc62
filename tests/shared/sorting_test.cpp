// Lines of the appointment list and the orders of the appointments and birthdays files.
#include "sorting.h"
#include "testrecords.h"

#include <QCollator>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace Core;

namespace {

using TestRecords::afspraak;

// The descriptions of the records after `header` lines, in file order.
QStringList beschrijvingen(const QStringList &lines, int header = 2)
{
    QStringList out;
    // The description is the fourth of a record's five lines, so with two header lines this reads
    // indexes 5, 10, 15 and so on. A last record cut off before its description adds nothing.
    for (qsizetype i = header + 3; i < lines.size(); i += 5)
        out << lines.at(i);
    return out;
}

// The order as the scratch lists of the original sort give it: keys inserted into a list that
// stays sorted (equal keys after those present), then for each key the first remaining record
// with that date and time taken out.
QStringList referenceSort(const QStringList &lines)
{
    QCollator collator{QLocale(QLocale::Dutch, QLocale::Netherlands)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList keys;
    // Only complete records get a key. A partial last record drops out of the result, so a caller
    // that has one must append it to the expected list itself.
    for (qsizetype i = 2; i + 4 < lines.size(); i += 5) {
        // Turns the date round so that text order is date order: 07-03-2004, 09:30, Eerder becomes
        // 2004030709:30Eerder. The alarm at index i + 1 is left out and has no say in the order.
        const QString key = lines[i].mid(6, 4) + lines[i].mid(3, 2) + lines[i].mid(0, 2) +
                            lines[i + 2] + lines[i + 3];
        qsizetype at = keys.size();
        while (at > 0 && collator.compare(keys[at - 1], key) > 0)
            --at;
        keys.insert(at, key);
    }
    QStringList copy = lines.mid(2);
    QStringList result = lines.mid(0, 2);
    for (const QString &key : keys) {
        // Takes date and time back out of the key by fixed positions. This needs dates with dashes
        // and times of five characters; a record in another form would match no key and be missing
        // from the result.
        const QString datum = key.mid(6, 2) + "-" + key.mid(4, 2) + "-" + key.mid(0, 4);
        const QString tijd = key.mid(8, 5);
        for (qsizetype i = 0; i + 4 < copy.size(); i += 5) {
            if (copy[i] == datum && copy[i + 2] == tijd) {
                result << copy.mid(i, 5);
                // Without the removal the next key with this date and time would find the same
                // record again. The match ignores the description, so records of equal date and
                // time come out in file order, even though their keys were sorted by description.
                copy.remove(i, 5);
                break;
            }
        }
    }
    return result;
}

} // namespace

TEST(afspraakListLine, DescriptionCutOrPaddedToTwentyFiveThenDateAndTime)
{
    const QString d25 = QString(25, u'x');
    EXPECT_EQ(afspraakListLine(d25, "07-03-2004", "14:30"), d25 + " 07-03-2004 14:30");
    EXPECT_EQ(afspraakListLine(d25 + "abcde", "07-03-2004", "14:30"), d25 + " 07-03-2004 14:30");
    EXPECT_EQ(afspraakListLine("Tandarts", "07-03-2004", "14:30"),
              "Tandarts" + QString(17, u' ') + " 07-03-2004 14:30");
    // 25 for the description, a space, 10 for the date, a space and 5 for the time make 42.
    EXPECT_EQ(afspraakListLine("", "07-03-2004", "14:30").size(), 42);
}

TEST(afspraakListLines, OneLinePerRecordAndNothingPastTheEnd)
{
    EXPECT_TRUE(afspraakListLines({"107", "192"}).isEmpty());
    EXPECT_TRUE(afspraakListLines({"107"}).isEmpty());
    EXPECT_TRUE(afspraakListLines({}).isEmpty());
    QStringList lines = QStringList{"107", "192"} + afspraak("Tandarts", "0", "07-03-2004", "14:30", "08:00") +
                        QStringList{"08-03-2004", "09:00"};
    const QStringList regels = afspraakListLines(lines);
    ASSERT_EQ(regels.size(), 2);
    EXPECT_TRUE(regels[0].startsWith("Tandarts "));
    // The 26 spaces are the empty description padded to 25 plus the separator. The 09:00 must not
    // appear, as it is the alarm; the missing time leaves the line ending in a space.
    EXPECT_EQ(regels[1], QString(26, u' ') + "08-03-2004 ");
}

TEST(SorteerOpTijd, ChronologicalWithPositionLinesAndRecordsUnchanged)
{
    // As plain text 01-01-2005 would come first, but in time it is last. The flag x and the
    // negative position must come through as they are.
    QStringList lines = QStringList{"-20", "1500"} + afspraak("Nieuw jaar", "0", "01-01-2005", "00:00", "08:00") +
                        afspraak("Oud jaar", "1", "31-12-2004", "23:00", "22:00") +
                        afspraak("Later", "0", "07-03-2004", "10:00", "08:00") +
                        afspraak("Eerder", "x", "07-03-2004", "09:30", "09:00");
    SorteerOpTijd(lines);
    EXPECT_EQ(lines, (QStringList{"-20", "1500"} +
                      afspraak("Eerder", "x", "07-03-2004", "09:30", "09:00") +
                      afspraak("Later", "0", "07-03-2004", "10:00", "08:00") +
                      afspraak("Oud jaar", "1", "31-12-2004", "23:00", "22:00") +
                      afspraak("Nieuw jaar", "0", "01-01-2005", "00:00", "08:00")));
}

TEST(SorteerOpTijd, EqualDateAndTimeKeepTheirOrderAndAreNeverMerged)
{
    // Zeker stands before Alfa and must stay there, which rules out the description as a
    // tie-breaker. The two Tandarts records differ only in flag and alarm, so a merge or a swap
    // would show.
    QStringList lines = QStringList{"107", "192"} + afspraak("Zeker", "0", "07-03-2004", "10:00", "08:00") +
                        afspraak("Alfa", "1", "07-03-2004", "10:00", "07:00") +
                        afspraak("Tandarts", "0", "01-01-2004", "10:00", "09:00") +
                        afspraak("Tandarts", "1", "01-01-2004", "10:00", "09:30");
    SorteerOpTijd(lines);
    EXPECT_EQ(lines, (QStringList{"107", "192"} +
                      afspraak("Tandarts", "0", "01-01-2004", "10:00", "09:00") +
                      afspraak("Tandarts", "1", "01-01-2004", "10:00", "09:30") +
                      afspraak("Zeker", "0", "07-03-2004", "10:00", "08:00") +
                      afspraak("Alfa", "1", "07-03-2004", "10:00", "07:00")));
}

TEST(SorteerOpTijd, DamagedFilesLoseNoLine)
{
    QStringList onlyHeader = {"107", "192"};
    SorteerOpTijd(onlyHeader);
    EXPECT_EQ(onlyHeader, QStringList({"107", "192"}));

    QStringList shortFile = {"107"};
    SorteerOpTijd(shortFile);
    EXPECT_EQ(shortFile, QStringList({"107"}));

    // Another separator sorts by its key; a partial last record stays at the end.
    QStringList lines = QStringList{"107", "192"} + afspraak("C", "0", "05-01-2002", "09:00", "08:00") +
                        afspraak("B", "0", "24/12/2001", "20:00", "08:00") + afspraak("Leeg", "0", "", "", "08:00") +
                        QStringList{"01-01-2000", "10:00", "10:00"};
    SorteerOpTijd(lines);
    // The empty date and time give the smallest key, and 24/12/2001 is ordered as if it had
    // dashes. The three-line tail ends before its description, so it is not listed here.
    EXPECT_EQ(beschrijvingen(lines), QStringList({"Leeg", "B", "C"}));
    // Two header lines and three records of five lines make 17. The tail stays behind them
    // although its date is earlier than those of B and C.
    EXPECT_EQ(lines.mid(17), QStringList({"01-01-2000", "10:00", "10:00"}));
}

TEST(SorteerOpTijd, BackupFileKeepsItsHeaderLine)
{
    QStringList lines = QStringList{"[Korvelstade PlanwachtBackup-bestand]"} +
                        afspraak("C", "0", "05-01-2002", "09:00", "08:00") + afspraak("B", "0", "24-12-2001", "20:00", "08:00") +
                        afspraak("A", "0", "24-12-2001", "08:15", "08:00");
    sortAfspraken(lines, 1);
    EXPECT_EQ(lines.first(), "[Korvelstade PlanwachtBackup-bestand]");
    EXPECT_EQ(beschrijvingen(lines, 1), QStringList({"A", "B", "C"}));
}

TEST(SorteerOpTijd, SameResultAsTheScratchListSortOnRandomFiles)
{
    QRandomGenerator rng(20041225);
    for (int round = 0; round < 50; ++round) {
        QStringList lines = {"107", "192"};
        const int n = rng.bounded(0, 60);
        for (int i = 0; i < n; ++i) {
            // Few distinct dates and times, so equal keys are common.
            const QString datum = QString::asprintf("%02d-%02d-%d", rng.bounded(1, 4),
                                                    rng.bounded(1, 3), rng.bounded(2003, 2005));
            // The upper limit of bounded is left out: two hours with 00 or 30 minutes give four
            // times, and with the twelve dates at most 48 keys for up to 59 records.
            const QString tijd = QString::asprintf("%02d:%02d", rng.bounded(8, 10), rng.bounded(0, 2) * 30);
            const QString beschrijving = QStringList{"a", "B", "b", "Ç", "z"}[rng.bounded(5)];
            // The alarm line holds i, which is unique within the file, so two records swapped
            // within one date and time are noticed even when their descriptions match.
            lines << afspraak(beschrijving, QString::number(i % 2), datum, tijd, QString::number(i));
        }
        QStringList sorted = lines;
        SorteerOpTijd(sorted);
        ASSERT_EQ(sorted, referenceSort(lines)) << "round " << round;
    }
}

// After a change the list is sorted but for the records added at its end (before a partial
// last record, if any): those take their places as a sort of the whole list gives them.
TEST(SorteerOpTijd, RecordsAddedToASortedListTakeTheirPlaces)
{
    QRandomGenerator rng(20261215);
    for (int round = 0; round < 60; ++round) {
        QStringList lines = {"107", "192"};
        const int n = rng.bounded(0, 40);
        for (int i = 0; i < n; ++i) {
            lines << afspraak(QString::number(i), "0", QString::asprintf("%02d-01-2004", rng.bounded(1, 4)), QString::asprintf("%02d:00", rng.bounded(8, 11)), "08:00");
        }
        SorteerOpTijd(lines);
        // One, two or three additions in turn, with a partial record in the odd rounds: each of
        // the six combinations comes up ten times in 60 rounds.
        const int added = 1 + round % 3;
        for (int i = 0; i < added; ++i) {
            lines << afspraak(QStringLiteral("nieuw %1").arg(i), "0", QString::asprintf("%02d-01-2004", rng.bounded(1, 4)), QString::asprintf("%02d:00", rng.bounded(8, 11)), "08:00");
        }
        const QStringList partial = round % 2 ? QStringList{"09-09-2009", "09:00"} : QStringList{};
        QStringList sorted = lines + partial;
        SorteerOpTijd(sorted);
        ASSERT_EQ(sorted, referenceSort(lines) + partial) << "round " << round;
    }
}

TEST(SorteerVerjOpTijd, ByMonthThenDayThenNameIgnoringCase)
{
    // Comparing the dates as text would put 01-02 before 31-01, and comparing names by character
    // code would put Piet before anna.
    QStringList lines = {"01-02", "Piet", "31-01", "Jan", "01-02", "anna"};
    SorteerVerjOpTijd(lines);
    EXPECT_EQ(lines, QStringList({"31-01", "Jan", "01-02", "anna", "01-02", "Piet"}));

    QStringList caseOnly = {"05-05", "jan", "05-05", "Jan", "04-05", "JAN"};
    SorteerVerjOpTijd(caseOnly);
    EXPECT_EQ(caseOnly, QStringList({"04-05", "JAN", "05-05", "jan", "05-05", "Jan"}));

    // The last line is a date without a name. It forms no pair, so it stays at the end although 15
    // June falls between the other two.
    QStringList withLoose = {"12-12", "Kees", "01-01", "Jan", "15-06"};
    SorteerVerjOpTijd(withLoose);
    EXPECT_EQ(withLoose, QStringList({"01-01", "Jan", "12-12", "Kees", "15-06"}));

    QStringList empty;
    SorteerVerjOpTijd(empty);
    EXPECT_TRUE(empty.isEmpty());
}
