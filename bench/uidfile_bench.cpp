// What the UID file costs a save: one change of an appointments file of growing size whose every
// record has its entry, as an editor makes it. A flag leaves the UID file alone; an edit moves
// the record's entry and writes the UID file with the data file.
#include "linefile.h"
#include "recordfile.h"
#include "sorting.h"
#include "uidfile.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Core;

namespace {

// An appointments file of `count` records over a year, each with the UID an import gave it.
struct Folder
{
    explicit Folder(int count, bool uids = true)
    {
        QRandomGenerator rng(7032004);
        lines = {QStringLiteral("107"), QStringLiteral("192")};
        UidTable table;
        for (int i = 0; i < count; ++i) {
            const QStringList record = afspraakLines(
                QDate(2026, 1, 1).addDays(rng.bounded(365)).toString(QStringLiteral("dd-MM-yyyy")),
                QStringLiteral("08:45"),
                QString::asprintf("%02d:%02d", rng.bounded(7, 22), rng.bounded(4) * 15),
                QStringLiteral("Vergadering met het team %1").arg(i));
            lines += record;
            table.add(UidList::Afspraken, record.mid(0, 4), 0,
                      {QStringLiteral("vergadering-%1@elders.example").arg(i), {}});
        }
        SorteerOpTijd(lines);
        LineFile::save(path(), lines);
        if (uids)
            LineFile::save(UidFile::pathIn(dir.path()), table.toLines());
        file.setPath(path());
        file.load();
    }
    QString path() const { return dir.filePath(QStringLiteral("Planwacht.dat")); }

    QTemporaryDir dir;
    QStringList lines;
    RecordFile file{Layouts::Afspraken};
};

void setCounters(benchmark::State &state)
{
    state.SetComplexityN(state.range(0));
    state.counters["records"] = double(state.range(0));
}

const RecordFile::Arrange sort = [](QStringList &lines) {
    SorteerOpTijd(lines);
};

// The alarm check's mark: the UID file is not looked at.
void BM_FlagSave(benchmark::State &state)
{
    Folder folder(int(state.range(0)));
    bool given = false;
    for (auto _ : state) {
        const RecordRef first = recordRef(folder.file.lines(), Layouts::Afspraken, 0);
        folder.file.apply({RecordChange::setFlag(first, given ? Gemeld : NotYetGemeld)});
        given = !given;
    }
    setCounters(state);
}

// An editor moves a record's alarm an hour on and back: its entry follows, and the UID file is
// written. Without a UID file (BM_EditSaveFirstTime's folder before its first edit) the record
// gets its entry once and from then on the same.
void editSave(benchmark::State &state, bool uids)
{
    Folder folder(int(state.range(0)), uids);
    const int middle = int(state.range(0)) / 2;
    bool later = true;
    for (auto _ : state) {
        const QStringList &lines = folder.file.lines();
        const RecordRef ref = recordRef(lines, Layouts::Afspraken, middle);
        QStringList moved = ref.lines;
        moved[AfspraakRecord::AlarmTijd] =
            later ? QStringLiteral("09:45") : QStringLiteral("08:45");
        folder.file.apply({RecordChange::replace(ref, moved)}, sort);
        later = !later;
    }
    setCounters(state);
}

void BM_EditSave(benchmark::State &state)
{
    editSave(state, true);
}

// The same in a folder where no record has an entry yet: the edited one gets its own.
void BM_EditSaveFewEntries(benchmark::State &state)
{
    editSave(state, false);
}

} // namespace

#define SIZES RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity()
BENCHMARK(BM_FlagSave)->SIZES;
BENCHMARK(BM_EditSave)->SIZES;
BENCHMARK(BM_EditSaveFewEntries)->SIZES;

BENCHMARK_MAIN();
