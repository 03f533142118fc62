// The sorts of every file kind keep every line exactly once, leave the leading lines in place and
// put the complete records in order of their keys.
#include "fuzzinput.h"
#include "records.h"
#include "sorting.h"

#include <QCollator>
#include <algorithm>

namespace {

QStringList sorted(QStringList lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

void checkAfspraken(const QStringList &before, int header)
{
    QStringList after = before;
    Core::sortAfspraken(after, header);
    FUZZ_ASSERT(after.size() == before.size());
    FUZZ_ASSERT(sorted(after) == sorted(before));
    FUZZ_ASSERT(after.mid(0, header) == before.mid(0, header));
    const Core::RecordLayout layout{header, 5};
    const int count = layout.completeRecordCount(after.size());
    FUZZ_ASSERT(after.mid(layout.line(count, 0)) == before.mid(layout.line(count, 0)));
    QCollator collator{QLocale(QLocale::Dutch, QLocale::Netherlands)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (int i = 1; i < count; ++i) {
        const QString a =
            Core::sortKey(after[layout.line(i - 1, 0)], after[layout.line(i - 1, 2)]);
        const QString b = Core::sortKey(after[layout.line(i, 0)], after[layout.line(i, 2)]);
        FUZZ_ASSERT(collator.compare(a, b) <= 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines =
        asFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    checkAfspraken(lines, 2);
    checkAfspraken(lines, 1);

    QStringList verjaardagen = lines;
    Core::SorteerVerjOpTijd(verjaardagen);
    FUZZ_ASSERT(sorted(verjaardagen) == sorted(lines));
    if (lines.size() % 2 == 1)
        FUZZ_ASSERT(verjaardagen.last() == lines.last());
    return 0;
}
