// The iCalendar import on any bytes: never a crash, and never more than its limits; a file that
// cannot be used gives no records, any other gives only whole records in the forms the data
// files hold, each with its calendar identity, and importing the same file again on what it gave
// (its records and its UID file's entries) adds nothing.
#include "datetimeline.h"
#include "fuzzinput.h"
#include "icalimport.h"
#include "linefile.h"
#include "recordfields.h"
#include "uidfile.h"

#include <QSet>

namespace {

bool fitsOneLine(const QString &text)
{
    if (text.size() > Core::Ical::MaxTextLength || !Core::LineFile::isEncodable(text))
        return false;
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

QStringList withRecords(QStringList lines, const QList<QStringList> &records)
{
    for (const QStringList &record : records)
        lines += record;
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace Core::Ical;
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    const QTimeZone zone("Europe/Amsterdam");
    const ImportOptions options{true, QDateTime(QDate(2026, 12, 15), QTime(10, 53), zone), zone};
    const QStringList header = {"107", "192"};
    const QStringList afspraken =
        header + QStringList{"07-03-2027", "09:45", "10:00", "Tandarts", "0"};
    const QStringList herhaald = {"08:30", "08:20", "1", "Werk"};
    const QStringList verjaardagen = {"12-05", "Jan"};

    const ImportResult result = importCalendar(file, afspraken, herhaald, verjaardagen, options);
    FUZZ_ASSERT(!importMessage(result, QStringLiteral("x.ics")).isEmpty());
    if (!result.ok()) {
        FUZZ_ASSERT(result.added().total() == 0);
        return 0;
    }
    FUZZ_ASSERT(result.afsprakenIds.size() == result.afspraken.size() &&
                result.herhaaldIds.size() == result.herhaald.size() &&
                result.verjaardagenIds.size() == result.verjaardagen.size());
    QSet<QString> known;
    int occurrences = 0;
    for (const auto *ids : {&result.afsprakenIds, &result.herhaaldIds, &result.verjaardagenIds}) {
        for (const Core::CalendarIdentity &id : *ids) {
            if (id.isEmpty())
                continue;
            // One record per identity: the UID file can tell each apart.
            FUZZ_ASSERT(!known.contains(Core::calendarKey(id)));
            known.insert(Core::calendarKey(id));
            occurrences += !id.recurrenceId.isEmpty();
            FUZZ_ASSERT(id.recurrenceId.isEmpty() || ids == &result.afsprakenIds);
        }
    }
    FUZZ_ASSERT(occurrences <= ImportLimits::OccurrencesPerImport);
    FUZZ_ASSERT(result.series <= result.afspraken.size());
    for (const QStringList &r : result.afspraken) {
        FUZZ_ASSERT(r.size() == 5);
        FUZZ_ASSERT(Core::DateLine(r[0]).date() && Core::TimeLine(r[1]).time() &&
                    Core::TimeLine(r[2]).time());
        FUZZ_ASSERT(fitsOneLine(r[3]));
        FUZZ_ASSERT(r[4] == QLatin1String("0") || r[4] == QLatin1String("1"));
    }
    for (const QStringList &r : result.herhaald) {
        FUZZ_ASSERT(r.size() == 4);
        FUZZ_ASSERT(Core::TimeLine(r[0]).time() && Core::TimeLine(r[1]).time());
        FUZZ_ASSERT(!kindWeekdays(r[2]).isEmpty());
        FUZZ_ASSERT(fitsOneLine(r[3]));
    }
    for (const QStringList &r : result.verjaardagen) {
        FUZZ_ASSERT(r.size() == 2);
        FUZZ_ASSERT(readDayMonth(r[0]));
        FUZZ_ASSERT(fitsOneLine(r[1]));
    }

    const ImportResult again = importCalendar(
        file, withRecords(afspraken, result.afspraken), withRecords(herhaald, result.herhaald),
        withRecords(verjaardagen, result.verjaardagen), options, known);
    FUZZ_ASSERT(again.ok() && again.added().total() == 0);
    return 0;
}
