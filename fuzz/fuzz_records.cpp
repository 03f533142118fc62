// Every file kind, however damaged, is listed and read record by record without reading past
// its end; the start-up's position rules keep every record line.
#include "fuzzinput.h"
#include "records.h"
#include "sorting.h"
#include "startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines =
        asFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    using namespace Core;
    for (RecordLayout layout : {Layouts::Afspraken, Layouts::Herhaald, Layouts::Verjaardagen,
                                Layouts::Alarm, Layouts::Backup}) {
        const int count = layout.recordCount(lines.size());
        FUZZ_ASSERT(layout.completeRecordCount(lines.size()) <= count);
        for (int i = 0; i <= count; ++i) {
            for (int k = 0; k < layout.stride; ++k)
                (void)recordLine(lines, layout, i, k);
        }
    }
    const QStringList textLines = afspraakListLines(lines);
    FUZZ_ASSERT(textLines.size() == Layouts::Afspraken.recordCount(lines.size()));
    (void)readWindowPosition(lines);
    QStringList completed = lines;
    completePositionLines(completed, {1, 2});
    FUZZ_ASSERT(completed.size() >= 2 && completed.mid(2) == lines.mid(2));
    return 0;
}
