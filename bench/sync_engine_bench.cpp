// The sync engine's own cost, the server's excluded: a calendar held in memory (the model test's)
// with N events, and the engine's first download into an empty folder, an unchanged sync, and the
// first upload of N appointments. At 1,000 and 10,000 the cost should grow with N, never with N².
#include "appointmentbook.h"
#include "model/memorycalendar.h"
#include "records.h"
#include "settings.h"
#include "startup.h"
#include "syncengine.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Core;
using namespace Core::Sync;
using ModelTest::MemoryCalendar;

namespace {

const QString Calendar = QStringLiteral("/anna/werk/");
const QDateTime Now(QDate(2027, 1, 10), QTime(12, 0), QTimeZone("Europe/Amsterdam"));

QByteArray eventText(int i)
{
    const QDateTime start = QDateTime(QDate(2027, 1, 11), QTime(6, 0), QTimeZone::utc())
                                .addDays(i % 300)
                                .addSecs(3600 * (i % 9));
    const QString at = start.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const QString end = start.addSecs(3600).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//NL\r\n"
                          "BEGIN:VEVENT\r\nUID:event-%1\r\nDTSTAMP:20261201T120000Z\r\n"
                          "DTSTART:%2\r\nDTEND:%3\r\nSUMMARY:Afspraak %1\r\n"
                          "LOCATION:Kamer 4\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                          "DESCRIPTION:Herinnering\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
                          "END:VEVENT\r\nEND:VCALENDAR\r\n")
        .arg(i)
        .arg(at, end)
        .toUtf8();
}

void fill(MemoryCalendar &calendar, int count)
{
    const DavCalendar at{Calendar, QStringLiteral("Werk"), true, {}, {}};
    for (int i = 0; i < count; ++i)
        calendar.putNew(at, Calendar + QStringLiteral("event-%1.ics").arg(i), eventText(i));
}

// A data folder set up for the sync with the calendar.
struct Folder
{
    Folder()
    {
        settings.enabled = true;
        settings.server = QStringLiteral("http://bench/");
        settings.user = QStringLiteral("anna");
        settings.calendar = Calendar;
        settings.calendarName = QStringLiteral("Werk");
        Settings::setSyncSettings(dir.path(), settings);
    }
    SyncResult sync(CalendarServer &server)
    {
        return SyncEngine(dir.path(), settings, server).run({Now, QTimeZone("Europe/Amsterdam")});
    }
    QTemporaryDir dir;
    Settings::SyncSettings settings;
};

void BM_FirstDownload(benchmark::State &state)
{
    MemoryCalendar calendar(Calendar);
    fill(calendar, int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<Folder>();
        state.ResumeTiming();
        const SyncResult result = folder->sync(calendar);
        if (result.addedHere != state.range(0))
            state.SkipWithError("not every event came");
        state.PauseTiming();
        folder.reset();
        state.ResumeTiming();
    }
}

void BM_UnchangedSync(benchmark::State &state)
{
    MemoryCalendar calendar(Calendar);
    fill(calendar, int(state.range(0)));
    Folder folder;
    folder.sync(calendar);
    for (auto _ : state) {
        const SyncResult result = folder.sync(calendar);
        if (result.nieuw() + result.gewijzigd() + result.verwijderd() != 0)
            state.SkipWithError("an unchanged sync changed something");
    }
}

void BM_FirstUpload(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        MemoryCalendar calendar(Calendar);
        auto folder = std::make_unique<Folder>();
        QStringList lines = positionLines(DesignPosition);
        for (int i = 0; i < count; ++i)
            lines += afspraakLines(QDate(2027, 1, 11).addDays(i % 300).toString("dd-MM-yyyy"),
                                   QStringLiteral("09:45"), QStringLiteral("10:00"),
                                   QStringLiteral("Hier %1").arg(i));
        AppointmentBook book;
        book.setFolder(folder->dir.path());
        book.createIfMissing(AppointmentBook::Afspraken, lines);
        state.ResumeTiming();
        const SyncResult result = folder->sync(calendar);
        if (result.addedThere != count)
            state.SkipWithError("not every appointment went");
        state.PauseTiming();
        folder.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_FirstDownload)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UnchangedSync)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstUpload)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
