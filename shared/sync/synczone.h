// The zone the sync's records were written in: the zone's name and its offsets from UTC over the
// years around now, kept with the calendar's memory. When this computer moves to another zone, or
// the zone database changes the rules of its zone, the records and what the sync knows of them
// move along to name the same moments: a change of zone is never an edit.
#pragma once

#include "uidfile.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace Core::Sync {

class ZoneRules
{
public:
    // The rules of `zone` over the year before `today`'s and the two after.
    static ZoneRules of(const QTimeZone &zone, QDate today);
    // As toText() wrote them; nothing when the text is none.
    static std::optional<ZoneRules> fromText(const QString &text);
    QString toText() const;

    // The same offsets at every moment the two cover, under the same name.
    bool sameAs(const ZoneRules &other) const;

    // The moment a wall-clock time names (the first, when the clock shows it twice); nothing for a
    // time the clock skips.
    std::optional<qint64> toUtc(QDate date, QTime time) const;
    // The wall-clock time of a moment.
    QDateTime toLocal(qint64 utcSeconds) const;

private:
    int offsetAt(qint64 utcSeconds) const;

    QString m_name;
    qint64 m_from = 0; // the range the transitions cover, in seconds since 1970 (UTC)
    qint64 m_until = 0;
    int m_first = 0;   // the offset before the first transition
    QList<std::pair<qint64, int>> m_transitions; // when, and the offset from then on
};

// A record written under `from`, with its date and times moved to name the same moments under
// `to`: an appointment's date, time and alarm time, a recurring appointment's times (as on
// `today`); a birthday stays as it is.
QStringList rezoned(UidList list, const QStringList &record, const ZoneRules &from,
                    const ZoneRules &to, QDate today);
// The record here after the same move: the fields it still has as the common ground `base` had
// them take the moved ones of `movedBase`; a field the user changed since stays as typed.
QStringList rezonedHere(UidList list, const QStringList &here, const QStringList &base,
                        const QStringList &movedBase);

} // namespace Core::Sync
