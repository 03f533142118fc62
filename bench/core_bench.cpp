// Load, save, list lines, sort and one alarm check on appointments files of growing size.
#include "alarmcheck.h"
#include "linefile.h"
#include "recordfile.h"
#include "sorting.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace Core;

namespace {

// An appointments file of `count` records: dates over ten years in random order, times on the
// quarter hour, Dutch descriptions with characters from the upper half of the code page, and
// about half of them reported.
QStringList makeAfspraken(int count)
{
    static const QStringList what = {
        QStringLiteral("Tandarts"), QStringLiteral("Vergadering met het team"),
        QStringLiteral("Café met Anneké"), QStringLiteral("Rekening € 45 betalen"),
        QStringLiteral("Verjaardagscadeau kopen voor oma"), QStringLiteral("Huisarts"),
        QStringLiteral("Fietsenmaker – band plakken"), QStringLiteral("Zwemles ‘s avonds"),
    };
    QRandomGenerator rng(7032004);
    QStringList lines = {QStringLiteral("107"), QStringLiteral("192")};
    lines.reserve(2 + 5 * count);
    for (int i = 0; i < count; ++i) {
        lines << QString::asprintf("%02d-%02d-%d", rng.bounded(1, 29), rng.bounded(1, 13),
                                   rng.bounded(2020, 2030))
              << QString::asprintf("%02d:%02d", rng.bounded(7, 22), rng.bounded(4) * 15)
              << QString::asprintf("%02d:%02d", rng.bounded(7, 22), rng.bounded(4) * 15)
              << what.at(rng.bounded(what.size())) + u' ' + QString::number(i)
              << (rng.bounded(2) ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return lines;
}

// The file as the programs hold it: loaded from its bytes.
const QStringList &afspraken(int count)
{
    static QMap<int, QStringList> cache;
    auto it = cache.find(count);
    if (it == cache.end())
        it = cache.insert(count, LineFile::decode(LineFile::encode(makeAfspraken(count))));
    return *it;
}

void setCounters(benchmark::State &state)
{
    state.SetComplexityN(state.range(0));
    state.counters["records"] = double(state.range(0));
}

void BM_Load(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Planwacht.dat"));
    LineFile::save(path, afspraken(int(state.range(0))));
    for (auto _ : state) {
        QStringList lines = LineFile::load(path);
        benchmark::DoNotOptimize(lines);
        state.PauseTiming(); // freeing the list is not part of loading it
        lines = QStringList();
        state.ResumeTiming();
    }
    setCounters(state);
}

void BM_Save(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Planwacht.dat"));
    const QStringList &lines = afspraken(int(state.range(0)));
    for (auto _ : state)
        LineFile::save(path, lines);
    setCounters(state);
}

// A save as the programs make it: under the file's lock, checked against what is on disk first,
// then written and remembered. Compared with BM_Save, this is what sharing the file with the
// other programs costs.
void BM_TrackedSave(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Planwacht.dat"));
    LineFile::save(path, afspraken(int(state.range(0))));
    RecordFile file(Layouts::Afspraken);
    file.setPath(path);
    file.load();
    for (auto _ : state)
        file.apply({});
    setCounters(state);
}

// One change as an editor makes it: the record named, the change made, the appointments put in
// order and written under the lock. Adds and removals take turns, so the file keeps its size.
void BM_ApplyChange(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Planwacht.dat"));
    LineFile::save(path, afspraken(int(state.range(0))));
    RecordFile file(Layouts::Afspraken);
    file.setPath(path);
    file.load();
    const QStringList added = {QStringLiteral("15-06-2025"), QStringLiteral("08:45"),
                               QStringLiteral("09:00"), QStringLiteral("Nieuw"),
                               QStringLiteral("0")};
    const auto sort = [](QStringList &lines) { SorteerOpTijd(lines); };
    bool add = true;
    for (auto _ : state) {
        file.apply({add ? RecordChange::add(added) : RecordChange::remove({added, 0})}, sort);
        add = !add;
    }
    setCounters(state);
}

void BM_ListLines(benchmark::State &state)
{
    const QStringList &lines = afspraken(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(afspraakListLines(lines));
    setCounters(state);
}

void BM_SorteerOpTijd(benchmark::State &state)
{
    const QStringList &lines = afspraken(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        QStringList copy = lines;
        copy.detach();
        state.ResumeTiming();
        SorteerOpTijd(copy);
        benchmark::DoNotOptimize(copy);
    }
    setCounters(state);
}

void BM_AlarmCheck(benchmark::State &state)
{
    const QStringList &lines = afspraken(int(state.range(0)));
    const QStringList herhaald = {QStringLiteral("09:00"), QStringLiteral("08:45"),
                                  QStringLiteral("0"), QStringLiteral("Koffie")};
    const QStringList verjaardagen = {QStringLiteral("15-06"), QStringLiteral("Anna")};
    const Now now{QStringLiteral("15-06-2025"), QStringLiteral("08:45"), 1};
    for (auto _ : state)
        benchmark::DoNotOptimize(ControleerAfspraken(lines, herhaald, verjaardagen, now, true));
    setCounters(state);
}

} // namespace

#define SIZES RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity()
BENCHMARK(BM_Load)->SIZES;
BENCHMARK(BM_Save)->SIZES;
BENCHMARK(BM_TrackedSave)->SIZES;
BENCHMARK(BM_ApplyChange)->SIZES;
BENCHMARK(BM_ListLines)->SIZES;
BENCHMARK(BM_SorteerOpTijd)->SIZES;
BENCHMARK(BM_AlarmCheck)->SIZES;

// Each iteration frees what the one before built. Left to itself, the allocator would hand that
// memory back to the system and the next iteration would fault it in again, page by page, which
// measures the machine's paging rather than the code (and differently for every size). The
// heap is therefore kept, as it is in a running program that loads its file again.
int main(int argc, char **argv)
{
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
