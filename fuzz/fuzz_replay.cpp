// Changes made again on another program's contents: whatever the file and the change, no line
// is read past the end, and the record counts move exactly as the change says.
#include "fuzzinput.h"
#include "records.h"
#include "trackedfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = delen(data, size, 3);
    const QStringList file = alsBestand(parts[0]);
    const QStringList record = alsBestand(parts[1]);
    const QByteArray kind = parts[2];
    for (Core::RecordLayout layout : {Core::Layouts::Afspraken, Core::Layouts::Backup,
                                      Core::Layouts::Herhaald, Core::Layouts::Verjaardagen}) {
        const int before = layout.completeRecordCount(file.size());
        const QStringList whole = record.mid(0, layout.stride);
        QStringList lines = file;
        Core::RecordChange change{Core::RecordChange::Add, {}, whole};
        switch (kind.isEmpty() ? 0 : uchar(kind.at(0)) % 4) {
        case 1:
            change = Core::RecordChange::remove(whole);
            break;
        case 2:
            change = Core::RecordChange::replace(whole, whole);
            break;
        case 3:
            change = Core::RecordChange::setHeader(record.mid(0, layout.header));
            break;
        default:
            break;
        }
        const bool done = Core::replay(lines, layout, change);
        const int after = layout.completeRecordCount(lines.size());
        if (!done) {
            FUZZ_ASSERT(lines == file);
            continue;
        }
        if (change.kind == Core::RecordChange::Remove) {
            FUZZ_ASSERT(lines.size() == file.size() - layout.stride);
        } else if (change.kind == Core::RecordChange::Replace) {
            FUZZ_ASSERT(lines == file);
        } else if (change.kind == Core::RecordChange::Add && whole.size() == layout.stride &&
                   file.size() >= layout.header) {
            FUZZ_ASSERT(after == before + 1);
        }
    }
    return 0;
}
