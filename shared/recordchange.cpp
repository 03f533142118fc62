// The one way to change a record of a data file: a change names its record by identity, and one
// apply() serves both the edit in memory and the same edit made again on another program's file.
#include "recordchange.h"

#include "recordindex.h"

#include <QHash>

namespace Core {

namespace {

// The record's lines as they stand in the file: all of them for a whole record, what there is
// of a partial last one.
qsizetype linesOf(const QStringList &lines, RecordLayout layout, int record)
{
    const qsizetype first = layout.line(record, 0);
    return std::clamp<qsizetype>(lines.size() - first, 0, layout.stride);
}

bool sameAt(const QStringList &lines, qsizetype first, qsizetype count, const QStringList &record,
            RecordLayout layout)
{
    if (count != record.size())
        return false;
    // The description differs most often between records of one day, the date between others;
    // both are compared before the short lines.
    for (qsizetype k = count - 1; k >= 0; --k) {
        if (k != layout.flag && lines.at(first + k) != record.at(k))
            return false;
    }
    return true;
}

// Pads a file that is shorter than its header lines, so that records start where they should.
void completeHeader(QStringList &lines, RecordLayout layout)
{
    while (lines.size() < layout.header)
        lines.append(QString());
}

} // namespace

bool sameIdentity(const QStringList &a, const QStringList &b, RecordLayout layout)
{
    return sameAt(a, 0, a.size(), b, layout);
}

RecordRef recordRef(const QStringList &lines, RecordLayout layout, int record)
{
    RecordRef ref;
    const qsizetype first = layout.line(record, 0);
    const qsizetype count = linesOf(lines, layout, record);
    ref.lines = lines.mid(first, count);
    for (int i = 0; i < record; ++i) {
        if (sameAt(lines, layout.line(i, 0), layout.stride, ref.lines, layout))
            ++ref.occurrence;
    }
    return ref;
}

QList<RecordRef> recordRefs(const QStringList &lines, RecordLayout layout, const QList<int> &records)
{
    QList<RecordRef> refs;
    refs.reserve(records.size());
    QHash<QStringList, int> occurrences;
    auto identity = [&](int record) {
        QStringList id = lines.mid(layout.line(record, 0), layout.stride);
        if (layout.flag >= 0 && layout.flag < id.size())
            id[layout.flag].clear();
        return id;
    };
    int next = 0;
    for (int record : records) {
        for (; next < record; ++next)
            ++occurrences[identity(next)];
        refs.append({lines.mid(layout.line(record, 0), layout.stride),
                     occurrences.value(identity(record))});
    }
    return refs;
}

int findRecord(const QStringList &lines, RecordLayout layout, const RecordRef &ref)
{
    const int count = layout.recordCount(lines.size());
    int found = -1;
    int seen = 0;
    for (int i = 0; i < count; ++i) {
        if (!sameAt(lines, layout.line(i, 0), linesOf(lines, layout, i), ref.lines, layout))
            continue;
        found = i;
        if (seen++ == ref.occurrence)
            break;
    }
    return found;
}

RecordChange::RecordChange(Kind kind, RecordRef record, QStringList lines)
    : m_kind(kind)
    , m_record(std::move(record))
    , m_lines(std::move(lines))
{
}

RecordChange RecordChange::add(const QStringList &record)
{
    return {Add, {}, record};
}

RecordChange RecordChange::add(const QStringList &record, const CalendarIdentity &calendar)
{
    RecordChange change(Add, {}, record);
    change.m_calendar = calendar;
    return change;
}

RecordChange RecordChange::replace(const RecordRef &record, const QStringList &lines)
{
    return {Replace, record, lines};
}

RecordChange RecordChange::edit(const RecordRef &record, const QStringList &lines)
{
    return {Edit, record, lines};
}

RecordChange RecordChange::remove(const RecordRef &record)
{
    return {Remove, record, {}};
}

RecordChange RecordChange::setFlag(const RecordRef &record, const QString &flag)
{
    return {SetFlag, record, {flag}};
}

RecordChange RecordChange::setHeader(const QStringList &header)
{
    return {SetHeader, {}, header};
}

RecordChange RecordChange::withEntry(const EntryUpdate &update) const
{
    RecordChange change = *this;
    change.m_entry = update;
    if (m_kind == Add && !update.calendar.isEmpty())
        change.m_calendar = update.calendar;
    return change;
}

RecordChange::Result RecordChange::apply(QStringList &lines, RecordLayout layout) const
{
    return apply(lines, layout, nullptr);
}

RecordChange::Result RecordChange::apply(QStringList &lines, RecordLayout layout,
                                         RecordIndex *index) const
{
    if (index && !index->isValid())
        index = nullptr;
    // Only whole records are ever written: anything else would shift every record after it.
    const bool whole = m_lines.size() == layout.stride;
    switch (m_kind) {
    case Add: {
        if (!whole)
            return Result::Refused;
        completeHeader(lines, layout);
        const qsizetype at = layout.line(layout.completeRecordCount(lines.size()), 0);
        lines.insert(at, layout.stride, QString());
        std::copy(m_lines.cbegin(), m_lines.cend(), lines.begin() + at);
        if (index)
            index->added(m_lines);
        return Result::Applied;
    }
    case Replace:
    case Edit:
    case Remove:
    case SetFlag: {
        if (((m_kind == Replace || m_kind == Edit) && !whole) ||
            (m_kind == SetFlag && layout.flag < 0))
            return Result::Refused;
        const int record = index ? index->find(m_record) : findRecord(lines, layout, m_record);
        if (record < 0)
            return Result::Gone;
        const qsizetype first = layout.line(record, 0);
        const qsizetype count = linesOf(lines, layout, record);
        if (index && m_kind == Remove)
            index->removed(record);
        else if (index && m_kind != SetFlag)
            index->changed(record, lines.mid(first, count), m_lines);
        if (m_kind == SetFlag) {
            // The partial last record of a damaged file may lack its flag line: it is never due.
            if (count <= layout.flag)
                return Result::Refused;
            lines[first + layout.flag] = m_lines.value(0);
        } else if (m_kind == Remove) {
            lines.remove(first, count);
        } else {
            // The flag another program set since the record was seen stays; one nobody
            // changed is written as given.
            const bool keepFlag = m_kind == Edit && layout.flag >= 0 && count > layout.flag &&
                                  lines.at(first + layout.flag) != m_record.lines.value(layout.flag);
            const QString flag = keepFlag ? lines.at(first + layout.flag) : QString();
            if (count < layout.stride)
                lines.insert(first + count, layout.stride - count, QString());
            std::copy(m_lines.cbegin(), m_lines.cend(), lines.begin() + first);
            if (keepFlag)
                lines[first + layout.flag] = flag;
        }
        return Result::Applied;
    }
    case SetHeader:
        if (m_lines.size() != layout.header)
            return Result::Refused;
        completeHeader(lines, layout);
        std::copy(m_lines.cbegin(), m_lines.cend(), lines.begin());
        return Result::Applied;
    }
    return Result::Refused;
}

} // namespace Core
