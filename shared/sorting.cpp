// Ordering of the appointments and birthdays, and the lines of the appointment list.
#include "sorting.h"

#include "datetimeline.h"
#include "records.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QVector>

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <vector>

namespace Core {

namespace {

constexpr int ListWidth = 25;

// Text order of the desktop: locale-aware and blind to letter case.
QCollator textCollator()
{
    QCollator collator{QLocale(QLocale::Dutch, QLocale::Netherlands)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    return collator;
}

// Record numbers in the stable order of their keys.
QVector<int> collatedOrder(const QStringList &keys)
{
    const QCollator collator = textCollator();
    QVector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return collator.compare(keys.at(a), keys.at(b)) < 0; });
    return order;
}

// The sort key of a well-formed record (digits in every place of the date's year, month and day,
// then a time "HH:MM") as one number. Such keys differ only in their digits, so they order under
// the collation as their numbers do, and numbers compare far faster. Nothing for any other key.
std::optional<quint64> keyNumber(const QString &dateLine, const QString &timeLine)
{
    const TimeLine time(timeLine);
    if (!time.isPlain())
        return std::nullopt;
    const DateLine date(dateLine);
    if (!date.year().isDigits() || !date.month().isDigits() || !date.day().isDigits())
        return std::nullopt;
    const quint64 day =
        (quint64(*date.year().value()) * 100 + quint64(*date.month().value())) * 100 +
        quint64(*date.day().value());
    return (day * 100 + quint64(*time.hour().value())) * 100 + quint64(*time.minute().value());
}

// A record's place in the file, below its key's number in one sort number.
constexpr int PlaceBits = 22;

// Sorts numbers eleven bits at a time from the lowest, each pass keeping the order of the one
// before; a pass in which all numbers share their bits is left out.
void radixSort(std::vector<quint64> &numbers)
{
    constexpr int Bits = 11;
    constexpr quint64 Mask = (1u << Bits) - 1;
    std::vector<quint64> buffer(numbers.size());
    for (int shift = 0; shift < 64; shift += Bits) {
        std::array<qsizetype, (1 << Bits) + 1> begin{};
        for (quint64 g : numbers)
            ++begin[((g >> shift) & Mask) + 1];
        if (numbers.empty() ||
            begin[((numbers.front() >> shift) & Mask) + 1] == qsizetype(numbers.size()))
            continue;
        for (size_t b = 0; b + 1 < begin.size(); ++b)
            begin[b + 1] += begin[b];
        for (quint64 g : numbers)
            buffer[begin[(g >> shift) & Mask]++] = g;
        numbers.swap(buffer);
    }
}

// Puts the complete records after `layout.header` leading lines in the given order; the header
// and the trailing lines of a partial record stay where they are. Only the stretch between the
// first and the last record that moves is rewritten: after one change to a sorted list that is
// often a small part of it.
void rearrange(QStringList &lines, RecordLayout layout, const QVector<int> &order)
{
    qsizetype first = 0;
    while (first < order.size() && order[first] == first)
        ++first;
    if (first == order.size())
        return;
    qsizetype last = order.size() - 1;
    while (order[last] == last)
        --last;

    // A stretch of most of the list is built anew in one go; a short one is taken out and put
    // back, which leaves the rest of the list untouched.
    const bool whole = (last - first + 1) * 2 > order.size();
    QStringList rebuilt;
    std::vector<QString> moved;
    QString *out = nullptr;
    if (whole) {
        rebuilt.resize(lines.size());
        out = rebuilt.data() + layout.line(int(first), 0);
    } else {
        moved.resize(size_t((last - first + 1) * layout.stride));
        out = moved.data();
    }
    QString *records = lines.data() + layout.line(0, 0);
    // The records are taken from all over a large list: asking for the next ones early lets the
    // memory fetch them meanwhile, instead of one after the other.
    constexpr int PrefetchAhead = 16;
    for (qsizetype j = first; j <= last; ++j) {
#if defined(__GNUC__) || defined(__clang__)
        if (j + PrefetchAhead <= last) {
            const QString *later = records + qsizetype(order[j + PrefetchAhead]) * layout.stride;
            __builtin_prefetch(later);
            __builtin_prefetch(later + layout.stride - 1);
        }
#endif
        QString *from = records + qsizetype(order[j]) * layout.stride;
        for (int k = 0; k < layout.stride; ++k)
            *out++ = std::move(from[k]);
    }
    if (whole) {
        // The lines before and after the stretch keep their places.
        QString *in = lines.data();
        const qsizetype begin = layout.line(int(first), 0);
        const qsizetype end = layout.line(int(last + 1), 0);
        for (qsizetype i = 0; i < begin; ++i)
            rebuilt[i] = std::move(in[i]);
        for (qsizetype i = end; i < lines.size(); ++i)
            rebuilt[i] = std::move(in[i]);
        lines = std::move(rebuilt);
    } else {
        std::move(moved.begin(), moved.end(), records + first * layout.stride);
    }
}

} // namespace

QString afspraakListLine(const QString &description, const QString &dateLine, const QString &timeLine)
{
    return description.left(ListWidth).leftJustified(ListWidth, u' ') + u' ' + dateLine + u' ' +
           timeLine;
}

QString afspraakListLine(const QStringList &afsprakenData, int record)
{
    const RecordLayout a = Layouts::Afspraken;
    return afspraakListLine(recordLine(afsprakenData, a, record, AfspraakRecord::Beschrijving),
                              recordLine(afsprakenData, a, record, AfspraakRecord::Datum),
                              recordLine(afsprakenData, a, record, AfspraakRecord::Tijd));
}

QStringList afspraakListLines(const QStringList &afsprakenData)
{
    QStringList listLines;
    const int count = Layouts::Afspraken.recordCount(afsprakenData.size());
    listLines.reserve(count);
    for (int i = 0; i < count; ++i)
        listLines.append(afspraakListLine(afsprakenData, i));
    return listLines;
}

QString sortKey(const QString &dateLine, const QString &timeLine)
{
    const DateLine date(dateLine);
    return date.year().text() + date.month().text() + date.day().text() + timeLine;
}

void sortAfspraken(QStringList &lines, int headerLines)
{
    const RecordLayout layout{headerLines, 5};
    const int count = layout.completeRecordCount(lines.size());
    // Each well-formed record as one number: its key's number, then its own place, so that equal
    // keys keep their order. Numbers sort in a few linear passes.
    std::vector<quint64> numbers(count);
    bool allSimple = count < (1 << PlaceBits);
    for (int i = 0; i < count && allSimple; ++i) {
        const std::optional<quint64> number =
            keyNumber(lines.at(layout.line(i, AfspraakRecord::Datum)),
                         lines.at(layout.line(i, AfspraakRecord::Tijd)));
        allSimple = number.has_value();
        numbers[i] = number.value_or(0) << PlaceBits | quint64(i);
    }
    QVector<int> order(count);
    if (allSimple) {
        // Saved after every change, the list is mostly in order already: then at most the one
        // record added after the others moves to its place.
        const auto unsorted = std::is_sorted_until(numbers.begin(), numbers.end());
        if (unsorted == numbers.end())
            return;
        if (unsorted + 1 == numbers.end()) {
            const qsizetype place = std::upper_bound(numbers.begin(), unsorted, *unsorted) -
                                    numbers.begin();
            QString *records = lines.data() + layout.line(0, 0);
            std::rotate(records + place * layout.stride, records + (count - 1) * layout.stride,
                        records + count * layout.stride);
            return;
        }
        radixSort(numbers);
        for (int i = 0; i < count; ++i)
            order[i] = int(numbers[i] & ((1u << PlaceBits) - 1));
    } else {
        // A file edited by hand: the keys as text, in the desktop's order of texts.
        QStringList keys;
        keys.reserve(count);
        for (int i = 0; i < count; ++i) {
            keys.append(sortKey(lines.at(layout.line(i, AfspraakRecord::Datum)),
                                       lines.at(layout.line(i, AfspraakRecord::Tijd))));
        }
        order = collatedOrder(keys);
    }
    rearrange(lines, layout, order);
}

void SorteerOpTijd(QStringList &afsprakenData)
{
    sortAfspraken(afsprakenData, Layouts::Afspraken.header);
}

void SorteerVerjOpTijd(QStringList &verjaardagenData)
{
    const RecordLayout v = Layouts::Verjaardagen;
    const int count = v.completeRecordCount(verjaardagenData.size());
    QStringList keys;
    keys.reserve(count);
    for (int i = 0; i < count; ++i) {
        const DateLine dayMonth(verjaardagenData.at(v.line(i, VerjaardagRecord::DagMaand)));
        keys.append(dayMonth.month().text() + dayMonth.day().text() +
                    verjaardagenData.at(v.line(i, VerjaardagRecord::Naam)));
    }
    rearrange(verjaardagenData, v, collatedOrder(keys));
}

} // namespace Core
