// One program's writes to a data folder, for the test of programs that write at the same moment:
// Planwacht's book, PlanwachtBackup's pane or Belmelder's snooze, each through its own path.
//
//   uidwriter <folder> planwacht|herhaald|backup|sluimer <number> <steps> <start file>
//
// <number> is the writer's own: it starts its random choices and names what its snooze adds.
// Waits until the start file exists, then makes its changes as fast as it can: the book moves
// the appointments whose description starts with "P" (or, as "herhaald", the recurring ones),
// the pane those that start with "B", and some of every fifth are removed; the snooze adds
// records "S<number>-<n>". A write that finds a file taken is made again with the next one, as in
// the programs.
#include "appointmentbook.h"
#include "errors.h"
#include "recordfile.h"
#include "sluimer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

using namespace Core;

namespace {

// The records of `lines` whose description starts with `prefix`.
QList<int> own(const QStringList &lines, RecordLayout layout, int beschrijving,
               const QString &prefix)
{
    QList<int> records;
    for (int i = 0; i < layout.completeRecordCount(lines.size()); ++i) {
        if (lines.at(layout.line(i, beschrijving)).startsWith(prefix))
            records.append(i);
    }
    return records;
}

// The change a program makes to one of its records: another day or time, or away with it.
RecordChange changeOf(const QStringList &lines, RecordLayout layout, int beschrijving, int record,
                      QRandomGenerator &rng)
{
    const RecordRef ref = recordRef(lines, layout, record);
    if (ref.lines.at(beschrijving).mid(1).toInt() % 5 == 0 && rng.bounded(8) == 0)
        return RecordChange::remove(ref);
    QStringList moved = ref.lines;
    const QString tijd = QString::asprintf("%02d:00", rng.bounded(8, 11));
    if (layout.stride == Layouts::Herhaald.stride) {
        moved[HerhRecord::Tijd] = tijd;
    } else {
        moved[AfspraakRecord::Datum] = QString::asprintf("%02d-03-2004", rng.bounded(1, 4));
        moved[AfspraakRecord::Tijd] = tijd;
    }
    return RecordChange::replace(ref, moved);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 6)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString role = QString::fromLatin1(argv[2]);
    const int number = atoi(argv[3]);
    const int steps = atoi(argv[4]);
    const QString start = QString::fromLocal8Bit(argv[5]);
    QRandomGenerator rng(number);
    while (!QFileInfo::exists(start))
        QThread::usleep(500);

    AppointmentBook book;
    RecordFile pane(Layouts::Afspraken);
    const bool herhaald = role == QLatin1String("herhaald");
    const AppointmentBook::List list =
        herhaald ? AppointmentBook::Herhaald : AppointmentBook::Afspraken;
    const RecordLayout layout = herhaald ? Layouts::Herhaald : Layouts::Afspraken;
    const int beschrijving =
        herhaald ? int(HerhRecord::Beschrijving) : int(AfspraakRecord::Beschrijving);
    const bool inBook = herhaald || role == QLatin1String("planwacht");
    if (inBook) {
        book.setFolder(folder);
        book.load(list);
    } else if (role == QLatin1String("backup")) {
        pane.setPath(folder + QStringLiteral("/Planwacht.dat"));
        pane.load();
    }
    int failed = 0;
    for (int step = 0; step < steps; ++step) {
        try {
            if (role == QLatin1String("sluimer")) {
                // An alarm put off whose record is not in the file: Belmelder's way of adding one.
                const QDateTime given(QDate(2004, 3, rng.bounded(1, 4)),
                                      QTime(rng.bounded(8, 11), 0));
                const QStringList entry = {given.date().toString(u"dd-MM-yyyy"),
                                           QStringLiteral("08:00"), QStringLiteral("08:30"),
                                           QStringLiteral("S%1-%2").arg(number).arg(step)};
                if (!Sluimer::snooze(folder, entry, given, 5).done)
                    ++failed;
                continue;
            }
            const QStringList &lines = inBook ? book.lines(list) : pane.lines();
            const QString prefix = herhaald ? QStringLiteral("H")
                                   : inBook ? QStringLiteral("P")
                                            : QStringLiteral("B");
            const QList<int> mine = own(lines, layout, beschrijving, prefix);
            if (mine.isEmpty())
                break;
            const RecordChange change =
                changeOf(lines, layout, beschrijving, mine.at(rng.bounded(int(mine.size()))), rng);
            if (inBook)
                book.apply(list, change);
            else
                pane.apply({change});
        } catch (const PlatformError &) {
            ++failed; // made again with the next write
        }
    }
    // What could not be written yet is written now.
    for (int attempt = 0; role != QLatin1String("sluimer") && attempt < 20; ++attempt) {
        try {
            if (inBook)
                book.arrangeAndSave(list);
            else
                pane.apply({});
            break;
        } catch (const PlatformError &) {
        }
    }
    std::printf("%s: %d writes waited\n", argv[2], failed);
    return 0;
}
