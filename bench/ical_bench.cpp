// iCalendar export and import of appointments files of growing size; the target is under one
// second for 10,000 appointments each way.
#include "icalexport.h"
#include "icalimport.h"
#include "linefile.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

using namespace Core;

namespace {

QTimeZone zone()
{
    return QTimeZone("Europe/Amsterdam");
}

QDateTime now()
{
    return QDateTime(QDate(2026, 12, 15), QTime(10, 53), zone());
}

// An appointments file of `count` records over the coming year, as loaded from its bytes:
// times on the quarter hour, Dutch descriptions with characters from the upper half of the
// code page, half of them reported.
QStringList afspraken(int count)
{
    static const QStringList what = {
        QStringLiteral("Tandarts"),
        QStringLiteral("Vergadering met het team"),
        QStringLiteral("Café met Anneké"),
        QStringLiteral("Rekening € 45 betalen"),
        QStringLiteral("Fietsenmaker – band plakken"),
        QStringLiteral("Zwemles ‘s avonds"),
    };
    QRandomGenerator rng(15122026);
    QStringList lines = {QStringLiteral("107"), QStringLiteral("192")};
    const QDate first = now().date();
    for (int i = 0; i < count; ++i) {
        const QDate day = first.addDays(rng.bounded(365));
        lines << day.toString(QStringLiteral("dd-MM-yyyy"))
              << QString::asprintf("%02d:%02d", rng.bounded(7, 22), rng.bounded(4) * 15)
              << QString::asprintf("%02d:%02d", rng.bounded(7, 22), rng.bounded(4) * 15)
              << what.at(rng.bounded(what.size())) + u' ' + QString::number(i)
              << (rng.bounded(2) ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return LineFile::decode(LineFile::encode(lines));
}

void setCounters(benchmark::State &state)
{
    state.SetComplexityN(state.range(0));
    state.counters["appointments"] = double(state.range(0));
}

void BM_Export(benchmark::State &state)
{
    const QStringList lines = afspraken(int(state.range(0)));
    for (auto _ : state) {
        Ical::ExportResult result = Ical::exportCalendar(lines, {}, {}, now(), zone());
        benchmark::DoNotOptimize(result.data);
    }
    setCounters(state);
}

// Into lists that hold none of them yet: every event becomes a record.
void BM_Import(benchmark::State &state)
{
    const QByteArray file =
        Ical::exportCalendar(afspraken(int(state.range(0))), {}, {}, now(), zone()).data;
    const QStringList header = {QStringLiteral("107"), QStringLiteral("192")};
    for (auto _ : state) {
        Ical::ImportResult result =
            Ical::importCalendar(file, header, {}, {}, {false, now(), zone()});
        if (result.afspraken.size() != state.range(0))
            state.SkipWithError("not every appointment was imported");
        benchmark::DoNotOptimize(result);
    }
    setCounters(state);
}

// The same file again, on lists that hold every one of them: each is looked up and left out.
void BM_ImportAgain(benchmark::State &state)
{
    const QStringList lines = afspraken(int(state.range(0)));
    const QByteArray file = Ical::exportCalendar(lines, {}, {}, now(), zone()).data;
    for (auto _ : state) {
        Ical::ImportResult result =
            Ical::importCalendar(file, lines, {}, {}, {false, now(), zone()});
        if (result.added().total() != 0)
            state.SkipWithError("an appointment was added twice");
        benchmark::DoNotOptimize(result);
    }
    setCounters(state);
}

} // namespace

#define SIZES RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity()
BENCHMARK(BM_Export)->SIZES;
BENCHMARK(BM_Import)->SIZES;
BENCHMARK(BM_ImportAgain)->SIZES;

BENCHMARK_MAIN();
