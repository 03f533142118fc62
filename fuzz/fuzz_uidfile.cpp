// The UID file on any bytes, and any changes of the records it names: never a crash; what is
// written reads back the same; after the changes and the drop of stale entries every entry names
// a record that is there, and no two name the same one.
#include "fuzzinput.h"
#include "uidfile.h"

#include <QHash>

using namespace Core;

namespace {

// A small appointments file whose records share identities, so places matter.
QStringList afspraken()
{
    QStringList lines = {"107", "192"};
    for (int i = 0; i < 6; ++i)
        lines += afspraakLines(QStringLiteral("0%1-03-2004").arg(i % 3 + 1), "09:00", "09:30",
                               QStringLiteral("A%1").arg(i % 2), i % 2 ? "1" : "0");
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = splitParts(data, size, 2);
    UidTable table = UidTable::fromLines(asFile(parts.at(0)));
    const QStringList written = table.toLines();
    FUZZ_ASSERT(UidTable::fromLines(written).toLines() == written);

    // Each byte of the second part a change: add (with or without a calendar identity), edit,
    // remove, flag, of one of the records by its place.
    const RecordLayout layout = Layouts::Afspraken;
    QStringList lines = afspraken();
    UidCarrier carrier(table, UidList::Afspraken);
    for (const char c : parts.at(1)) {
        const uchar byte = uchar(c);
        const int count = layout.completeRecordCount(lines.size());
        const int record = count ? (byte >> 3) % count : 0;
        const QString day = QStringLiteral("0%1-03-2004").arg(byte % 3 + 1);
        switch (byte % 6) {
        case 0:
            carrier.apply(RecordChange::add(afspraakLines(day, "09:00", "09:30", "A0"),
                                            {QStringLiteral("u%1").arg(byte), {}}),
                          lines);
            break;
        case 1:
            carrier.apply(RecordChange::add(afspraakLines(day, "09:00", "09:30", "A1")), lines);
            break;
        case 2:
        case 3:
            if (count) {
                const RecordRef ref = recordRef(lines, layout, record);
                QStringList moved = ref.lines;
                moved[AfspraakRecord::Datum] = day;
                carrier.apply(byte % 6 == 2 ? RecordChange::replace(ref, moved)
                                            : RecordChange::edit(ref, moved),
                              lines);
            }
            break;
        case 4:
            if (count)
                carrier.apply(RecordChange::remove(recordRef(lines, layout, record)), lines);
            break;
        default:
            if (count)
                carrier.apply(RecordChange::setFlag(recordRef(lines, layout, record), "1"), lines);
            break;
        }
    }
    table.dropStale(UidList::Afspraken, lines, layout);

    QHash<QString, int> identities;
    for (int i = 0; i < layout.recordCount(lines.size()); ++i) {
        QStringList identity = recordLines(lines, layout, i);
        if (identity.size() > layout.flag)
            identity.removeAt(layout.flag);
        ++identities[identity.join(u'\n')];
    }
    QSet<QString> named;
    for (const UidEntry &entry : table.entries()) {
        if (entry.removed || entry.list != UidList::Afspraken)
            continue;
        const QString key = entry.record.join(u'\n');
        FUZZ_ASSERT(entry.place >= 0 && entry.place < identities.value(key));
        FUZZ_ASSERT(!named.contains(key + u'#' + QString::number(entry.place)));
        named.insert(key + u'#' + QString::number(entry.place));
    }
    const QStringList after = table.toLines();
    FUZZ_ASSERT(UidTable::fromLines(after).toLines() == after);
    // Every record gets a UID of its own.
    QSet<QString> uids;
    for (const CalendarIdentity &id : calendarIdentities(UidList::Afspraken, lines, table)) {
        FUZZ_ASSERT(!id.uid.isEmpty() && !uids.contains(calendarKey(id)));
        uids.insert(calendarKey(id));
    }
    return 0;
}
