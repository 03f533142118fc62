// The sync's decision checked against its table in docs/sync.md, row by row, and the guard's
// triggers: the page a reader checks and the code can never part.
#include "records.h"
#include "syncdecision.h"
#include "syncguard.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

using namespace Core;
using namespace Core::Sync;

namespace {

// Date, start and the other fields stay fixed, so two records differ just in description, alarm or
// flag, and a row's "changed" or "given" means that one difference.
QStringList record(const QString &beschrijving, const QString &alarm = QStringLiteral("09:45"),
                   const QString &flag = NotYetGemeld)
{
    return afspraakLines(QStringLiteral("20-01-2027"), alarm, QStringLiteral("10:00"),
                         beschrijving, flag);
}

// Cells are kept as the trimmed words of the page. `line` counts from 1, as an editor does, so
// that a failing row can be found there.
struct Row
{
    int line;
    QString base, here, there, paired, decision;
};

// Collects the rows between the two marker comments, so other tables on the page are not taken for
// rows. The file is read when the test runs, so an edit of the page counts without a rebuild.
QList<Row> tableRows()
{
    QFile file(QStringLiteral(PLANWACHT_SOURCE_DIR "/docs/sync.md"));
    // An ASSERT cannot be used in a function that returns a value. An unopened file gives no rows,
    // and the caller's minimum stops the test.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    QList<Row> rows;
    bool inTable = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.contains(QStringLiteral("<!-- decision table")))
            inTable = true;
        else if (line.contains(QStringLiteral("<!-- end of decision table")))
            break;
        if (!inTable || !line.startsWith(u'|') || line.startsWith(QStringLiteral("| base")) ||
            line.startsWith(QStringLiteral("|---")))
            continue;
        QStringList cells = line.split(u'|');
        for (QString &cell : cells)
            cell = cell.trimmed();
        // "| a | b |" splits into an empty cell at each end.
        EXPECT_EQ(cells.size(), 7) << line.toStdString();
        // value() gives an empty string past the end, so a row with too few cells is reported
        // above and still goes through.
        rows.append({i + 1, cells.value(1), cells.value(2), cells.value(3), cells.value(4),
                     cells.value(5)});
    }
    return rows;
}

// Turns a row's words into the input of decide(). Words not named here fall through: an unknown
// base becomes Known, an unknown "there" becomes Present.
Sides sidesOfRow(const Row &row)
{
    const QStringList base = record(QStringLiteral("Overleg"));
    const QStringList changedHere = record(QStringLiteral("Overleg hier"));
    Sides sides;
    sides.base = row.base == u"none"          ? Sides::Base::None
                 : row.base.startsWith(u"sent") ? Sides::Base::Sent
                                                : Sides::Base::Known;
    // "sent, no copy" is Base::Sent with baseLines left empty; "none" leaves them empty too.
    if (sides.base != Sides::Base::None && row.base != u"sent, no copy")
        sides.baseLines = base;
    // This comes from the "here" column: the record is absent here, so `here` stays unset, as for
    // other words not matched below.
    sides.deletedThere = row.here == u"deleted there";
    if (row.here == u"same" || row.here == u"present" || row.here == u"stays")
        sides.here = base;
    else if (row.here == u"changed")
        sides.here = changedHere;
    else if (row.here == u"given")
        sides.here = record(QStringLiteral("Overleg"), QStringLiteral("09:45"), Gemeld);
    sides.staysHere = row.here == u"stays";

    // A "match" row leaves pairedByUid false and just chooses, further down, a record that differs
    // in its alarm: 09:30 against 09:45.
    const bool byMatch = row.paired == u"match";
    sides.pairedByUid = row.paired == u"uid";
    if (row.there == u"unasked") {
        sides.there = Sides::There::Unasked;
    } else if (row.there == u"gone") {
        sides.there = Sides::There::Gone;
    } else if (row.there == u"outside") {
        sides.there = Sides::There::OutsideWindow;
    } else {
        sides.there = Sides::There::Present;
        if (row.there == u"same")
            sides.thereLines = base;
        else if (row.there == u"given")
            sides.thereLines = record(QStringLiteral("Overleg"), QStringLiteral("09:45"), Gemeld);
        else if (row.there == u"like here")
            sides.thereLines = sides.here.value_or(base);
        else if (byMatch) // the same date, time and description; another alarm time
            sides.thereLines = record(QStringLiteral("Overleg"), QStringLiteral("09:30"));
        else
            sides.thereLines = record(QStringLiteral("Overleg daar"));
    }
    return sides;
}

TEST(Decision, EveryRowOfTheTableInDocsIsWhatTheCodeDecides)
{
    const QList<Row> rows = tableRows();
    ASSERT_GE(rows.size(), 30);
    std::set<std::string> seen;
    for (const Row &row : rows) {
        const std::string decision = decisionName(decide(sidesOfRow(row)));
        EXPECT_EQ(decision, row.decision.toStdString())
            << "docs/sync.md line " << row.line << ": " << row.base.toStdString() << " / "
            << row.here.toStdString() << " / " << row.there.toStdString();
        // Collects the page's words, not the code's, so the loop below finds a decision that has
        // no row. That loop needs the enumerators from Unchanged to StaysHere to be consecutive.
        seen.insert(row.decision.toStdString());
    }
    // Every decision but the guard's own has its row.
    for (int d = int(Decision::Unchanged); d <= int(Decision::StaysHere); ++d)
        EXPECT_TRUE(seen.count(decisionName(Decision(d)))) << decisionName(Decision(d));
}

TEST(Guard, HoldsAnEmptiedCalendarAndMostOfOneSideAtOnceNeverAFewOrLastYear)
{
    struct Case
    {
        const char *what;
        GuardCounts counts;
        bool holdHere;
        bool holdThere;
    };
    // Counts are filled by position. A side is held when its deletes are more than five and more
    // than half: 3 deletes and 4 roll-backs make 7 of 10, held; 6 of 12 is exactly half, not held.
    // The emptied calendar is held at a single delete of 100.
    const Case cases[] = {
        {"a few deletes here", {20, 5, 0, 0, false}, false, false},
        {"six of ten here", {10, 6, 0, 0, false}, true, false},
        {"five of five here: not more than five", {5, 5, 0, 0, false}, false, false},
        {"half exactly", {12, 6, 0, 0, false}, false, false},
        {"roll-backs count as deletes", {10, 3, 4, 0, false}, true, false},
        {"an empty calendar deleting one", {100, 1, 0, 0, true}, true, false},
        {"six of ten there", {10, 0, 0, 6, false}, false, true},
        {"a few there", {10, 0, 0, 3, false}, false, false},
    };
    for (const Case &c : cases) {
        const GuardVerdict verdict = guardVerdict(c.counts);
        EXPECT_EQ(verdict.holdHere, c.holdHere) << c.what;
        EXPECT_EQ(verdict.holdThere, c.holdThere) << c.what;
    }
}

} // namespace
