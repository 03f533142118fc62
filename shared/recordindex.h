// Where the records of a file stand, by identity, while a batch of changes is made: finding the
// record a change names, and its place among the records of its identity, costs no pass over the
// file, so a sync that changes ten thousand records does not pass over the file ten thousand times.
#pragma once

#include "records.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace Core {

struct RecordRef;

class RecordIndex
{
public:
    // Indexes the records of `lines`. A file whose last record is partial (a damaged file) is
    // not indexed: isValid() is false, and the changes search the lines as they always did.
    RecordIndex(const QStringList &lines, RecordLayout layout);
    bool isValid() const { return m_valid; }

    // As findRecord(): the record `ref` names, or -1; the last of its identity when there are
    // fewer than it counts.
    int find(const RecordRef &ref) const;
    // The place of record `record` among the records of its identity (0 = the first).
    int placeOf(int record) const;
    // How many records of `identity` (a record's lines; the flag is not looked at) stand before
    // record `record`.
    int countBefore(const QStringList &identity, int record) const;

    // What a change did to the lines: a record added after the last, record `record` removed, or
    // its lines changed from `before` to `after`.
    void added(const QStringList &record);
    void removed(int record);
    void changed(int record, const QStringList &before, const QStringList &after);

private:
    QString keyOf(const QStringList &record) const;
    // Records keep the number they got when indexed (added ones the next numbers): a record's
    // position is its number less the removed ones before it.
    int positionOf(int id) const;
    int idAt(int record) const;

    RecordLayout m_layout;
    bool m_valid = true;
    QHash<QString, QList<int>> m_byKey; // the numbers of the records of each identity, in order
    QList<QString> m_keys;              // the identity of each number
    QList<int> m_removed;               // removed numbers, in order
};

} // namespace Core
