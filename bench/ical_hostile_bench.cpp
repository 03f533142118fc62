// The iCalendar import on files made to hurt it, as anyone can send one: rules that never end,
// ten thousand exceptions, nesting deeper than any calendar, a file at the size limit. Each
// gives its time and the peak memory one import of it takes.
#include "icalimport.h"
#include "peakmemory.h"

#include <benchmark/benchmark.h>

#include <functional>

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

QByteArray calendar(const QString &body)
{
    QString text = QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Bench//Bench//EN\n") +
                   body + QStringLiteral("END:VCALENDAR\n");
    return text.replace(u'\n', QStringLiteral("\r\n")).toUtf8();
}

QString event(int n, const QString &lines)
{
    return QStringLiteral("BEGIN:VEVENT\nUID:%1@bench\nDTSTAMP:20260101T000000Z\n%2\n"
                          "SUMMARY:Vijandig %1\nEND:VEVENT\n")
        .arg(n)
        .arg(lines);
}

// `count` events, each with the lines `make` gives it.
QByteArray events(int count, const std::function<QString(int)> &make)
{
    QString body;
    for (int i = 0; i < count; ++i)
        body += event(i, make(i));
    return calendar(body);
}

const QStringList Header = {QStringLiteral("107"), QStringLiteral("192")};

void importHostile(benchmark::State &state, const QByteArray &file)
{
    const Ical::ImportOptions options{false, now(), zone()};
    Ical::ImportResult result;
    {
        const PeakMemory memory;
        result = Ical::importCalendar(file, Header, {}, {}, options);
        state.counters["peak_MB"] = memory.addedMegabytes();
    }
    for (auto _ : state) {
        Ical::ImportResult again = Ical::importCalendar(file, Header, {}, {}, options);
        benchmark::DoNotOptimize(again);
    }
    state.counters["file_MB"] = double(file.size()) / (1024 * 1024);
    state.counters["appointments"] = double(result.afspraken.size());
    state.counters["skipped"] = result.skippedCount();
    state.counters["refused"] = result.ok() ? 0 : 1;
}

// Five thousand events repeating every second, two billion times each.
void BM_EverySecond(benchmark::State &state)
{
    importHostile(state, events(5000, [](int) {
                      return QStringLiteral("DTSTART:20261216T080000\n"
                                            "RRULE:FREQ=SECONDLY;COUNT=2000000000");
                  }));
}

// Daily two billion times from 1700: a count has to be walked from the start, and each rule
// stops after 100,000 steps, the import after 500,000.
void BM_TwoBillionDaysFrom1700(benchmark::State &state)
{
    importHostile(state, events(100, [](int) {
                      return QStringLiteral("DTSTART:17000101T080000\n"
                                            "RRULE:FREQ=DAILY;COUNT=2000000000");
                  }));
}

// Daily without end, from year one: without a count the expansion starts at today.
void BM_DailyFromYearOne(benchmark::State &state)
{
    importHostile(state, events(1000, [](int) {
                      return QStringLiteral(
                          "DTSTART:00010101T080000\nRRULE:FREQ=DAILY;BYHOUR=8,20");
                  }));
}

// One weekly event with 10,000 exceptions.
void BM_TenThousandExceptions(benchmark::State &state)
{
    QString lines = QStringLiteral("DTSTART:20261216T080000\nRRULE:FREQ=DAILY");
    const QDate first(2026, 12, 16);
    for (int i = 0; i < 10000; ++i)
        lines += QStringLiteral("\nEXDATE:") +
                 first.addDays(2 * i).toString(QStringLiteral("yyyyMMdd'T'080000"));
    importHostile(state, events(1, [&](int) { return lines; }));
}

// Ten thousand changed occurrences of one series.
void BM_TenThousandChangedOccurrences(benchmark::State &state)
{
    QString body = event(0, QStringLiteral("DTSTART:20261216T080000\nRRULE:FREQ=DAILY"));
    const QDate first(2026, 12, 16);
    for (int i = 0; i < 10000; ++i) {
        const QString day = first.addDays(i).toString(QStringLiteral("yyyyMMdd"));
        body += QStringLiteral("BEGIN:VEVENT\nUID:0@bench\nDTSTAMP:20260101T000000Z\n"
                               "RECURRENCE-ID:%1T080000\nDTSTART:%1T090000\nSUMMARY:Verzet\n"
                               "END:VEVENT\n")
                    .arg(day);
    }
    importHostile(state, calendar(body));
}

// Rules whose days never come (the 31st of April; every other month, never in the months
// named), which the library would search for centuries.
void BM_DaysThatNeverCome(benchmark::State &state)
{
    importHostile(state, events(10000, [](int i) {
                      return i % 2 ? QStringLiteral("DTSTART:20261116T080000\n"
                                                    "RRULE:FREQ=MONTHLY;BYMONTH=4;BYMONTHDAY=31")
                                   : QStringLiteral("DTSTART:20261216T080000\n"
                                                    "RRULE:FREQ=MONTHLY;INTERVAL=2;BYMONTH=1,3\n"
                                                    "EXDATE:20261216T080000");
                  }));
}

// Components nested 200,000 deep (which would overflow the library's stack) in a few MB.
void BM_DeepNesting(benchmark::State &state)
{
    QByteArray file = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    for (int i = 0; i < 200000; ++i)
        file += "BEGIN:VEVENT\r\n";
    for (int i = 0; i < 200000; ++i)
        file += "END:VEVENT\r\n";
    importHostile(state, file + "END:VCALENDAR\r\n");
}

// A file just under 20 MB of one-off events: every one becomes an appointment.
void BM_TwentyMegabytesOfEvents(benchmark::State &state)
{
    const QByteArray file = events(176000, [](int i) {
        return QDate(2027, 1, 1)
            .addDays(i % 365)
            .toString(QStringLiteral("'DTSTART:'yyyyMMdd'T'090000"));
    });
    importHostile(state, file);
}

// One summary of 19 MB.
void BM_OneHugeSummary(benchmark::State &state)
{
    importHostile(state,
                  calendar(QStringLiteral("BEGIN:VEVENT\nUID:x\nDTSTAMP:20260101T000000Z\n"
                                          "DTSTART:20270101T090000\nSUMMARY:") +
                           QString(19 * 1024 * 1024, u'x') + QStringLiteral("\nEND:VEVENT\n")));
}

// One event with 200,000 alarms.
void BM_TwoHundredThousandAlarms(benchmark::State &state)
{
    QString lines = QStringLiteral("DTSTART:20270101T090000");
    for (int i = 0; i < 200000; ++i)
        lines += QStringLiteral("\nBEGIN:VALARM\nACTION:EMAIL\nTRIGGER:-PT5M\nEND:VALARM");
    importHostile(state, events(1, [&](int) { return lines; }));
}

// Twenty-one megabytes: refused before it is read.
void BM_OverTheSizeLimit(benchmark::State &state)
{
    importHostile(state,
                  events(190000, [](int) { return QStringLiteral("DTSTART:20270101T090000"); }));
}

} // namespace

#define HOSTILE Unit(benchmark::kMillisecond)->Iterations(2)
BENCHMARK(BM_EverySecond)->HOSTILE;
BENCHMARK(BM_TwoBillionDaysFrom1700)->HOSTILE;
BENCHMARK(BM_DailyFromYearOne)->HOSTILE;
BENCHMARK(BM_TenThousandExceptions)->HOSTILE;
BENCHMARK(BM_TenThousandChangedOccurrences)->HOSTILE;
BENCHMARK(BM_DaysThatNeverCome)->HOSTILE;
BENCHMARK(BM_DeepNesting)->HOSTILE;
BENCHMARK(BM_TwentyMegabytesOfEvents)->HOSTILE;
BENCHMARK(BM_OneHugeSummary)->HOSTILE;
BENCHMARK(BM_TwoHundredThousandAlarms)->HOSTILE;
BENCHMARK(BM_OverTheSizeLimit)->HOSTILE;

BENCHMARK_MAIN();
