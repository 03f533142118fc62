// The sorts of every file kind keep every line exactly once, leave the leading lines in place and
// put the complete records in order of their keys.
#include "fuzzinput.h"
#include "records.h"
#include "sorting.h"

#include <QCollator>
#include <algorithm>

namespace {

QStringList gesorteerd(QStringList lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

void controleerAfspraken(const QStringList &voor, int header)
{
    QStringList na = voor;
    Core::sorteerAfspraken(na, header);
    FUZZ_ASSERT(na.size() == voor.size());
    FUZZ_ASSERT(gesorteerd(na) == gesorteerd(voor));
    FUZZ_ASSERT(na.mid(0, header) == voor.mid(0, header));
    const Core::RecordLayout layout{header, 5};
    const int count = layout.completeRecordCount(na.size());
    FUZZ_ASSERT(na.mid(layout.line(count, 0)) == voor.mid(layout.line(count, 0)));
    QCollator collator{QLocale(QLocale::Dutch, QLocale::Netherlands)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (int i = 1; i < count; ++i) {
        const QString a = Core::sorteerSleutel(na[layout.line(i - 1, 0)], na[layout.line(i - 1, 2)]);
        const QString b = Core::sorteerSleutel(na[layout.line(i, 0)], na[layout.line(i, 2)]);
        FUZZ_ASSERT(collator.compare(a, b) <= 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = alsBestand(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    controleerAfspraken(lines, 2);
    controleerAfspraken(lines, 1);

    QStringList verjaardagen = lines;
    Core::SorteerVerjOpTijd(verjaardagen);
    FUZZ_ASSERT(gesorteerd(verjaardagen) == gesorteerd(lines));
    if (lines.size() % 2 == 1)
        FUZZ_ASSERT(verjaardagen.last() == lines.last());
    return 0;
}
