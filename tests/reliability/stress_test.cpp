// Planwacht's appointment book, PlanwachtBackup's pane and the alarm hand-off as separate
// processes on one folder, all writing as fast as they can from one start signal: every change a
// write said it made is in the file exactly once, no version of a file is torn, every mark stays,
// and every entry handed off is taken by exactly one alarm window.
#include "handoff.h"
#include "linefile.h"
#include "records.h"
#include "testrecords.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Core;

namespace {

const RecordLayout A = Layouts::Afspraken;
// Each name is the role passed to stress_writer, the name of its log and its key in the tally. It
// must be one that stress_writer's main() knows, or the process ends without saying "klaar".
const QStringList Roles = {"planwacht", "backup", "alarm"};

// How long the writers write; PLANWACHT_STRESS_MS makes a longer run by hand.
int runMilliseconds()
{
    // An unset or unreadable variable gives 0, and 0 or less falls back to three seconds; 60000
    // makes a run of a minute.
    const int ms = qEnvironmentVariableIntValue("PLANWACHT_STRESS_MS");
    return ms > 0 ? ms : 3000;
}

using TestRecords::identity;

// What the writers' logs say, added up.
struct Tally
{
    // The flag is kept because a record may be made as already reported, and then needs no mark to
    // explain its "1" at the end.
    QMap<QString, QString> created; // identity -> the flag it was made with
    QSet<QString> removed;
    // Judged only after all logs are read, since the removal that explains it may be in another
    // writer's log.
    QSet<QString> goneNamed; // records a change named but did not find
    QSet<QString> marked;    // reported by the alarm check, or "Geweest" set by PlanwachtBackup
    QMap<QString, int> handedOff;
    QMap<QString, int> taken;
    QMap<QString, QMap<QString, int>> operations; // writer -> "kind result" -> how many
    QMap<QString, QStringList> problems;          // what went wrong -> the records or entries

    // Problems are gathered instead of failing at once, so that one run shows all kinds together.
    void problem(const QString &kind, const QString &what) { problems[kind] << what; }

    void create(const QString &writer, const QString &record)
    {
        const QStringList lines = record.split(u'|');
        // All later counting goes by identity, which leaves the flag out. Two records with one
        // identity could not be told apart, so the writers number their descriptions behind a
        // prefix of their own.
        if (created.contains(identity(lines)))
            problem(QStringLiteral("made twice by the test itself"),
                    writer + u' ' + identity(lines));
        created.insert(identity(lines), lines.value(AfspraakRecord::Vlag));
    }

    void read(const QString &writer, const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            problem(QStringLiteral("no log"), writer);
            return;
        }
        while (!file.atEnd()) {
            QString line = QString::fromUtf8(file.readLine());
            if (line.endsWith(u'\n'))
                line.chop(1);
            // Lines differ in length, a sort having just two fields, so the fields after the first
            // are read with value(), which gives an empty string for one that is absent.
            const QStringList f = line.split(u'\t');
            const QString &kind = f.at(0);
            if (kind == u"summary") {
                // Set and not added, because a writer logs its summary once, with its final
                // totals.
                operations[writer][QStringLiteral("writes")] = f.value(1).toInt();
                operations[writer][QStringLiteral("merged")] = f.value(2).toInt();
                continue;
            }
            if (kind == u"torn") {
                problem(QStringLiteral("a torn version"), writer + ": " + f.value(1));
                continue;
            }
            if (kind == u"taken") {
                ++taken[f.value(1)];
                ++operations[writer][QStringLiteral("taken")];
                continue;
            }
            ++operations[writer][kind + u' ' + f.value(1)];
            // A failed write is a problem in itself and counts as having changed nothing: its
            // record is neither made, removed nor handed off.
            if (f.value(1) == u"failed") {
                problem(QStringLiteral("a failed write"), writer + ": " + f.join(u' '));
                continue;
            }
            if (kind == u"handoff") {
                ++handedOff[f.value(2)];
                // Only Planwacht's entries come from appointments that get marked; the alarm role
                // makes up entries that are never in Planwacht.dat.
                if (writer == u"planwacht")
                    marked.insert(f.value(2));
            }
            if (f.value(1) == u"gone")
                goneNamed.insert(f.value(2));
            // Hand-offs, logged as "ok", have been dealt with above and stop here, as do changes
            // that found their record gone.
            if (f.value(1) != u"applied")
                continue;
            if (kind == u"add") {
                create(writer, f.value(3));
            } else if (kind == u"edit") {
                // An edit changes the description and so the identity: "...|P4" is removed and
                // "...|Pe9" made. A mark changes the flag alone, so its record keeps its identity.
                removed.insert(f.value(2));
                create(writer, f.value(3));
            } else if (kind == u"del") {
                removed.insert(f.value(2));
            } else if (kind == u"mark") {
                marked.insert(f.value(2));
            }
        }
    }
};

QString counts(const QMap<QString, int> &values)
{
    QStringList parts;
    // QMap goes by key, so the report has a fixed order, for example "add applied=12, writes=40".
    for (auto it = values.begin(); it != values.end(); ++it)
        parts << it.key() + u'=' + QString::number(it.value());
    return parts.join(u", ");
}

TEST(Stress, ThreeProgramsWritingAtOnceLoseDoubleAndTearNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString afspraken = dir.filePath(DataFiles::Afspraken);
    const QString handOff = dir.filePath(DataFiles::Alarm);

    // Some appointments to begin with: due and not, reported and not.
    QStringList start = TestRecords::afsprakenBestand({});
    // Every third record starts as reported and the odd ones are due: S1 is due and unreported, S3
    // due and reported, S2 neither. Seven of the twenty are due and still to be handed off.
    for (int i = 0; i < 20; ++i) {
        start += TestRecords::afspraak(QStringLiteral("S%1").arg(i), i % 3 ? NotYetGemeld : Gemeld, i % 2 ? QStringLiteral("01-03-2004")
                                             : QStringLiteral("31-12-2004"), "09:30", "09:00");
    }
    LineFile::save(afspraken, start);
    LineFile::save(dir.filePath(DataFiles::Herhaald), {});
    LineFile::save(dir.filePath(DataFiles::Verjaardagen), {});
    Tally tally;
    // The first records count as made, or the check for records never made would report them.
    for (int i = 0; i < 20; ++i)
        tally.create(QStringLiteral("start"), start.mid(A.line(i, 0), A.stride).join(u'|'));

    // Each writer loads its files and says so; then all are told to start at once.
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int i = 0; i < Roles.size(); ++i) {
        auto writer = std::make_unique<QProcess>();
        // Standard output stays a channel for "klaar" alone, while the writers' error messages
        // appear among the test's own output.
        writer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The random starts 1000, 1001 and 1002 give each writer its own fixed series of numbers;
        // how the processes interleave still differs from run to run.
        writer->start(QStringLiteral(STRESS_WRITER),
                      {Roles.at(i), dir.path(), QString::number(runMilliseconds()),
                       QString::number(1000 + i), dir.filePath(Roles.at(i) + u".log")});
        ASSERT_TRUE(writer->waitForStarted(10000)) << Roles.at(i).toStdString();
        writers.push_back(std::move(writer));
    }
    for (auto &writer : writers) {
        // waitForReadyRead() may return on part of a line, so the loop goes on until a whole one
        // is there. A writer that ended early makes it return false, which fails the test.
        while (!writer->canReadLine())
            ASSERT_TRUE(writer->waitForReadyRead(30000)) << "a writer never got ready";
        ASSERT_EQ(writer->readLine().trimmed(), "klaar");
    }
    // A loop of its own, after every "klaar": a signal sent in the loop above would give the first
    // writer a head start.
    for (auto &writer : writers)
        writer->write("go\n");
    // No event loop runs here, so the signal could stay in QProcess's buffer without this wait.
    for (auto &writer : writers)
        writer->waitForBytesWritten(1000);
    for (int i = 0; i < Roles.size(); ++i) {
        QProcess &writer = *writers[i];
        // The extra minute leaves room for a last step that waits for the others. The logs are
        // read only after every writer has ended, because their last lines may be written as late
        // as that.
        ASSERT_TRUE(writer.waitForFinished(runMilliseconds() + 60000)) << Roles.at(i).toStdString();
        ASSERT_EQ(writer.exitStatus(), QProcess::NormalExit) << Roles.at(i).toStdString();
        ASSERT_EQ(writer.exitCode(), 0) << Roles.at(i).toStdString();
    }

    for (const QString &role : Roles)
        tally.read(role, dir.filePath(role + u".log"));
    // What no alarm window took before the end is taken by the next one.
    if (const auto rest = HandOff::take(handOff)) {
        EXPECT_EQ(rest->size() % Layouts::Alarm.stride, 0) << "the hand-off file is torn";
        // An incomplete last entry is left out: with 9 lines, i takes 0 and 4 and stops at 8,
        // since 8 + 3 is not below 9.
        for (int i = 0; i + 3 < rest->size(); i += 4)
            ++tally.taken[identity(rest->mid(i, 4))];
    }

    const QStringList lines = LineFile::load(afspraken);
    // Fatal, because after a torn record every later one would be read from the wrong line.
    ASSERT_EQ((lines.size() - A.header) % A.stride, 0) << "Planwacht.dat is torn";
    QMap<QString, int> inTheFile;
    QMap<QString, QString> flags;
    for (int i = 0; i < A.completeRecordCount(lines.size()); ++i) {
        const QStringList record = recordLines(lines, A, i);
        // With a doubled record the flag kept is that of its last copy, so the flag checks below
        // ask for a count of exactly one.
        ++inTheFile[identity(record)];
        flags[identity(record)] = record.at(AfspraakRecord::Vlag);
    }

    int present = 0;
    for (auto it = tally.created.begin(); it != tally.created.end(); ++it) {
        const QString &id = it.key();
        const bool wanted = !tally.removed.contains(id);
        const int count = inTheFile.value(id);
        present += wanted;
        // The first branch that fits decides, so a record gives one problem at most: a deleted one
        // found twice counts as doubled, not as back. The last two compare flag and logs both
        // ways: a logged mark must still be there, and a "1" needs a logged mark unless the record
        // was made with it.
        if (wanted && count == 0)
            tally.problem(QStringLiteral("record lost"), id);
        else if (count > 1)
            tally.problem(QStringLiteral("record doubled"), QString::number(count) + u' ' + id);
        else if (!wanted && count > 0)
            tally.problem(QStringLiteral("deleted or changed record back"), id);
        else if (count == 1 && flags.value(id) == NotYetGemeld && tally.marked.contains(id))
            tally.problem(QStringLiteral("mark undone"), id);
        else if (count == 1 && flags.value(id) == Gemeld && it.value() != Gemeld &&
                 !tally.marked.contains(id))
            tally.problem(QStringLiteral("marked but never handed off"), id);
    }
    // A change may only find its record gone when another change removed it.
    for (const QString &id : std::as_const(tally.goneNamed)) {
        // Edits count as removals here, as they take the old identity away.
        if (!tally.removed.contains(id))
            tally.problem(QStringLiteral("change refused though its record was there"), id);
    }
    for (auto it = inTheFile.begin(); it != inTheFile.end(); ++it) {
        // The check the other way round: lines of two records mixed into one would give an
        // identity that no log knows.
        if (!tally.created.contains(it.key()))
            tally.problem(QStringLiteral("record never made"), it.key());
    }
    for (auto it = tally.handedOff.begin(); it != tally.handedOff.end(); ++it) {
        if (it.value() > 1)
            tally.problem(QStringLiteral("alarm handed off twice"), it.key());
        // Equal numbers are right even for an entry handed off twice, which has been reported just
        // above.
        const int taken = tally.taken.value(it.key());
        if (taken < it.value())
            tally.problem(QStringLiteral("alarm never taken"), it.key());
        else if (taken > it.value())
            tally.problem(QStringLiteral("alarm taken twice"), it.key());
    }
    for (auto it = tally.taken.begin(); it != tally.taken.end(); ++it) {
        // The loop above goes by entries handed off, so an entry that only a window saw has to be
        // looked for from this side.
        if (!tally.handedOff.contains(it.key()))
            tally.problem(QStringLiteral("alarm never handed off"), it.key());
    }

    QStringList report;
    for (const QString &role : Roles)
        report << role + ": " + counts(tally.operations.value(role));
    report << QStringLiteral("records at the end: %1 (expected %2); entries handed off: %3")
                  .arg(inTheFile.size())
                  .arg(present)
                  .arg(tally.handedOff.size());
    // Printed on success too, so that one can see how much a passing run really did.
    std::cout << report.join(u'\n').toStdString() << std::endl;

    // Proof that the writers met: each writer of Planwacht.dat found the other's writes.
    EXPECT_GT(tally.operations["planwacht"]["merged"], 0);
    EXPECT_GT(tally.operations["backup"]["merged"], 0);
    // With hardly any entries the hand-off checks above would pass without having tested much.
    EXPECT_GT(tally.handedOff.size(), 10);
    QStringList found;
    for (auto it = tally.problems.begin(); it != tally.problems.end(); ++it) {
        // Each kind gives its total and three examples at most, which keeps the message readable
        // when hundreds of records are wrong.
        found << QStringLiteral("%1: %2, e.g. %3")
                     .arg(it.key())
                     .arg(it.value().size())
                     .arg(it.value().mid(0, 3).join(QStringLiteral("; ")));
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

} // namespace
