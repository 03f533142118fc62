// iCalendar export and import of appointments files of growing size (the target is under one
// second for 10,000 appointments each way), the export with a UID file, and the import of
// recurring events expanded over a year, with its peak memory.
#include "appointmentbook.h"
#include "icalbook.h"
#include "icalexport.h"
#include "icalimport.h"
#include "linefile.h"
#include "peakmemory.h"
#include "uidfile.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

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

// A data folder whose every appointment came from another calendar: each has its entry in the
// UID file.
void writeFolderWithUids(const QString &folder, const QStringList &lines)
{
    UidTable table;
    const RecordLayout layout = Layouts::Afspraken;
    QHash<QStringList, int> places;
    for (int i = 0; i < layout.completeRecordCount(lines.size()); ++i) {
        const QStringList identity = lines.mid(layout.line(i, 0), 4);
        table.add(UidList::Afspraken, identity, places[identity]++,
                  {QStringLiteral("afspraak-%1@elders.example").arg(i), {}});
    }
    LineFile::save(UidFile::pathIn(folder), table.toLines());
    LineFile::save(folder + QStringLiteral("/Planwacht.dat"), lines);
    LineFile::save(folder + QStringLiteral("/Planwacht_Herhaald.dat"), {});
    LineFile::save(folder + QStringLiteral("/Planwacht_Verjaardagen.dat"), {});
}

// The export from the command line: the UID file read from disk every time, and each record's
// UID taken from it. Compared with BM_Export, this is what the UID file costs.
void BM_ExportWithUidFile(benchmark::State &state)
{
    const QStringList lines = afspraken(int(state.range(0)));
    QTemporaryDir dir;
    writeFolderWithUids(dir.path(), lines);
    const QString path = UidFile::pathIn(dir.path());
    for (auto _ : state) {
        Ical::ExportResult result =
            Ical::exportCalendar(lines, {}, {}, now(), zone(), UidFile::read(path));
        benchmark::DoNotOptimize(result.data);
    }
    setCounters(state);
}

// The export from Planwacht's menu: the book reads its UID file again only when another program
// wrote it since.
void BM_ExportBookWithUidFile(benchmark::State &state)
{
    QTemporaryDir dir;
    writeFolderWithUids(dir.path(), afspraken(int(state.range(0))));
    AppointmentBook book;
    book.openFolder(dir.path(), DesignPosition);
    for (auto _ : state) {
        Ical::ExportResult result = Ical::exportBook(book, now(), zone());
        benchmark::DoNotOptimize(result.data);
    }
    setCounters(state);
}

// A file of 1,000 recurring events of a working life, none of them one of Planwacht's kinds:
// courses, monthly and fortnightly meetings, series that end, with exceptions and moved
// occurrences, some in New York's time. Each comes in as its occurrences up to the horizon.
QByteArray recurringEvents(int count)
{
    static const QStringList rules = {
        QStringLiteral("RRULE:FREQ=WEEKLY;COUNT=6"),
        QStringLiteral("RRULE:FREQ=MONTHLY;BYMONTHDAY=%1"),
        QStringLiteral("RRULE:FREQ=MONTHLY;BYDAY=-1FR;UNTIL=20270601T000000Z"),
        QStringLiteral("RRULE:FREQ=MONTHLY;INTERVAL=2;BYDAY=1MO"),
        QStringLiteral("RRULE:FREQ=WEEKLY;INTERVAL=8;BYDAY=TU"),
        QStringLiteral("RRULE:FREQ=DAILY;COUNT=10"),
        QStringLiteral("RRULE:FREQ=YEARLY;BYMONTH=3,6,9,12;BYMONTHDAY=1"),
        QStringLiteral("RRULE:FREQ=WEEKLY;COUNT=10\nEXDATE:20270105T%1\nEXDATE:20270112T%1"),
    };
    QRandomGenerator rng(1000);
    QString text = QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Bench//Bench//EN\n");
    for (int i = 0; i < count; ++i) {
        const int kind = i % int(rules.size());
        const QString time =
            QString::asprintf("%02d%02d00", rng.bounded(7, 20), rng.bounded(4) * 15);
        // Started in the last weeks, or starting in the coming ones.
        const QString start =
            now().date().addDays(rng.bounded(-30, 30)).toString(QStringLiteral("yyyyMMdd'T'")) +
            time;
        const bool abroad = i % 10 == 0;
        text +=
            QStringLiteral("BEGIN:VEVENT\nUID:reeks-%1@bench\nDTSTAMP:20260101T000000Z\n").arg(i);
        text += (abroad ? QStringLiteral("DTSTART;TZID=America/New_York:")
                        : QStringLiteral("DTSTART;TZID=Europe/Amsterdam:")) +
                start + u'\n';
        const QString &rule = rules.at(kind);
        text +=
            (rule.contains(u'%') ? rule.arg(kind == 1 ? QString::number(rng.bounded(1, 29)) : time)
                                 : rule) +
            u'\n';
        text += QStringLiteral("SUMMARY:Reeks %1\nBEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT15M\n"
                               "END:VALARM\nEND:VEVENT\n")
                    .arg(i);
        if (i % 7 == 0) { // one occurrence moved
            text += QStringLiteral("BEGIN:VEVENT\nUID:reeks-%1@bench\nDTSTAMP:20260101T000000Z\n"
                                   "RECURRENCE-ID;TZID=%2:%3\nDTSTART;TZID=%2:%3\n"
                                   "DTEND;TZID=%2:%3\nSUMMARY:Reeks %1 (verzet)\nEND:VEVENT\n")
                        .arg(i)
                        .arg(abroad ? "America/New_York" : "Europe/Amsterdam", start);
        }
    }
    text += QStringLiteral("END:VCALENDAR\n");
    return text.replace(u'\n', QStringLiteral("\r\n")).toUtf8();
}

void importRecurring(benchmark::State &state, const QByteArray &file)
{
    const QStringList header = {QStringLiteral("107"), QStringLiteral("192")};
    const Ical::ImportOptions options{false, now(), zone()};
    Ical::ImportResult result;
    {
        const PeakMemory memory;
        result = Ical::importCalendar(file, header, {}, {}, options);
        state.counters["peak_MB"] = memory.addedMegabytes();
    }
    if (result.series == 0)
        state.SkipWithError("no series was expanded");
    for (auto _ : state) {
        Ical::ImportResult again = Ical::importCalendar(file, header, {}, {}, options);
        benchmark::DoNotOptimize(again);
    }
    state.counters["events"] = double(state.range(0));
    state.counters["series"] = result.series;
    state.counters["appointments"] = double(result.afspraken.size());
    state.counters["file_kB"] = double(file.size()) / 1024;
}

void BM_ImportRecurring(benchmark::State &state)
{
    importRecurring(state, recurringEvents(int(state.range(0))));
}

// Weekly meetings with one exception each: 52 occurrences a year, so 1,000 of them reach the
// import's limit of 10,000 appointments, which bounds the work.
void BM_ImportWeeklySeries(benchmark::State &state)
{
    QString text = QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Bench//Bench//EN\n");
    for (int i = 0; i < state.range(0); ++i) {
        text += QStringLiteral("BEGIN:VEVENT\nUID:week-%1@bench\nDTSTAMP:20260101T000000Z\n"
                               "DTSTART;TZID=Europe/Amsterdam:20261207T090000\n"
                               "RRULE:FREQ=WEEKLY\nEXDATE;TZID=Europe/Amsterdam:20270104T090000\n"
                               "SUMMARY:Overleg %1\nEND:VEVENT\n")
                    .arg(i);
    }
    text += QStringLiteral("END:VCALENDAR\n");
    importRecurring(state, text.replace(u'\n', QStringLiteral("\r\n")).toUtf8());
}

} // namespace

#define SIZES RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity()
BENCHMARK(BM_Export)->SIZES;
BENCHMARK(BM_ExportWithUidFile)->SIZES;
BENCHMARK(BM_ExportBookWithUidFile)->SIZES;
BENCHMARK(BM_Import)->SIZES;
BENCHMARK(BM_ImportAgain)->SIZES;
BENCHMARK(BM_ImportRecurring)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportWeeklySeries)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
