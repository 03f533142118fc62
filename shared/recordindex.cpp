// Where the records of a file stand, by identity, while a batch of changes is made: finding the
// record a change names, and its place among the records of its identity, costs no pass over the
// file, so a sync that changes ten thousand records does not pass over the file ten thousand times.
#include "recordindex.h"

#include "recordchange.h"

#include <algorithm>

namespace Core {

RecordIndex::RecordIndex(const QStringList &lines, RecordLayout layout)
    : m_layout(layout)
{
    const int records = layout.recordCount(lines.size());
    if (records != layout.completeRecordCount(lines.size())) {
        m_valid = false;
        return;
    }
    m_keys.reserve(records);
    m_byKey.reserve(records);
    for (int i = 0; i < records; ++i) {
        m_keys.append(keyOf(recordLines(lines, layout, i)));
        m_byKey[m_keys.last()].append(i);
    }
}

QString RecordIndex::keyOf(const QStringList &record) const
{
    QString key;
    for (qsizetype k = 0; k < record.size(); ++k) {
        if (k == m_layout.flag)
            continue;
        key += record.at(k);
        key += u'\n';
    }
    return key;
}

int RecordIndex::positionOf(int id) const
{
    const auto before = std::lower_bound(m_removed.cbegin(), m_removed.cend(), id);
    return id - int(before - m_removed.cbegin());
}

int RecordIndex::idAt(int record) const
{
    // The smallest number whose position is `record`: positions grow with the numbers.
    int low = record;
    int high = record + int(m_removed.size());
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (positionOf(middle) < record)
            low = middle + 1;
        else
            high = middle;
    }
    while (std::binary_search(m_removed.cbegin(), m_removed.cend(), low))
        ++low;
    return low;
}

int RecordIndex::find(const RecordRef &ref) const
{
    const auto it = m_byKey.constFind(keyOf(ref.lines));
    if (it == m_byKey.cend() || it->isEmpty())
        return -1;
    return positionOf(it->at(std::min<qsizetype>(ref.occurrence, it->size() - 1)));
}

int RecordIndex::placeOf(int record) const
{
    const int id = idAt(record);
    const QList<int> &ids = m_byKey.value(m_keys.value(id));
    return int(std::lower_bound(ids.cbegin(), ids.cend(), id) - ids.cbegin());
}

int RecordIndex::countBefore(const QStringList &identity, int record) const
{
    const int id = idAt(record);
    const auto it = m_byKey.constFind(keyOf(identity));
    if (it == m_byKey.cend())
        return 0;
    return int(std::lower_bound(it->cbegin(), it->cend(), id) - it->cbegin());
}

void RecordIndex::added(const QStringList &record)
{
    const int id = int(m_keys.size());
    m_keys.append(keyOf(record));
    m_byKey[m_keys.last()].append(id);
}

void RecordIndex::removed(int record)
{
    const int id = idAt(record);
    m_byKey[m_keys.at(id)].removeOne(id);
    m_removed.insert(std::lower_bound(m_removed.begin(), m_removed.end(), id), id);
}

void RecordIndex::changed(int record, const QStringList &before, const QStringList &after)
{
    const QString from = keyOf(before);
    const QString to = keyOf(after);
    if (from == to)
        return;
    const int id = idAt(record);
    m_byKey[from].removeOne(id);
    QList<int> &ids = m_byKey[to];
    ids.insert(std::lower_bound(ids.begin(), ids.end(), id), id);
    m_keys[id] = to;
}

} // namespace Core
