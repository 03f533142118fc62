// Changes made on random files, as on another program's write: whatever the file and the change,
// no line is read past the end, and the lines move exactly as the change says.
#include "fuzzinput.h"
#include "recordchange.h"
#include "records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using Core::RecordChange;
    const QList<QByteArray> parts = splitParts(data, size, 3);
    const QStringList file = asFile(parts[0]);
    const QStringList record = asFile(parts[1]);
    const QByteArray kind = parts[2];
    const int occurrence = kind.size() > 1 ? uchar(kind.at(1)) % 4 : 0;
    for (Core::RecordLayout layout : {Core::Layouts::Afspraken, Core::Layouts::Backup,
                                      Core::Layouts::Herhaald, Core::Layouts::Verjaardagen}) {
        const QStringList whole = record.mid(0, layout.stride);
        const Core::RecordRef ref{whole, occurrence};
        const int named = Core::findRecord(file, layout, ref);
        const qsizetype namedLines =
            named < 0 ? 0
                      : std::min<qsizetype>(layout.stride, file.size() - layout.line(named, 0));
        const qsizetype padded = std::max<qsizetype>(file.size(), layout.header);
        RecordChange change = RecordChange::add(whole);
        switch (kind.isEmpty() ? 0 : uchar(kind.at(0)) % 6) {
        case 1:
            change = RecordChange::remove(ref);
            break;
        case 2:
            change = RecordChange::replace(ref, whole);
            break;
        case 3:
            change = RecordChange::setFlag(ref, record.value(0));
            break;
        case 4:
            change = RecordChange::setHeader(record.mid(0, layout.header));
            break;
        case 5:
            change = RecordChange::edit(ref, whole);
            break;
        default:
            break;
        }
        QStringList lines = file;
        const RecordChange::Result result = change.apply(lines, layout);
        if (result != RecordChange::Result::Applied) {
            FUZZ_ASSERT(lines == file);
            continue;
        }
        switch (change.kind()) {
        case RecordChange::Add:
            FUZZ_ASSERT(lines.size() == padded + layout.stride);
            FUZZ_ASSERT(layout.completeRecordCount(lines.size()) ==
                        layout.completeRecordCount(padded) + 1);
            break;
        case RecordChange::Remove:
            FUZZ_ASSERT(named >= 0 && lines.size() == file.size() - namedLines);
            break;
        case RecordChange::Replace:
            FUZZ_ASSERT(named >= 0 && lines.size() == file.size() + layout.stride - namedLines);
            FUZZ_ASSERT(lines.mid(layout.line(named, 0), layout.stride) == whole);
            break;
        case RecordChange::Edit: {
            FUZZ_ASSERT(named >= 0 && lines.size() == file.size() + layout.stride - namedLines);
            // Every line as given but a flag that differs from the one the change saw: that
            // one stays.
            QStringList written = lines.mid(layout.line(named, 0), layout.stride);
            if (layout.flag >= 0 && namedLines > layout.flag) {
                const QString &before = file.at(layout.line(named, layout.flag));
                if (before != whole.at(layout.flag)) {
                    FUZZ_ASSERT(written.at(layout.flag) == before);
                    written[layout.flag] = whole.at(layout.flag);
                }
            }
            FUZZ_ASSERT(written == whole);
            break;
        }
        case RecordChange::SetFlag:
            FUZZ_ASSERT(named >= 0 && lines.size() == file.size());
            break;
        case RecordChange::SetHeader:
            FUZZ_ASSERT(lines.size() == padded);
            break;
        }
    }
    return 0;
}
