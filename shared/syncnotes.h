// The notes a program leaves for the calendar sync in a record's entry of the UID file: Belmelder's
// snooze is this desktop's own, and the sync must not send it on as an edit.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace Core::SyncNotes {

// The fields of an entry's sync state these notes use.
inline const QString SnoozedKey = QStringLiteral("snoozed");
inline const QString FromKey = QStringLiteral("from");
inline const QString ToKey = QStringLiteral("to");
inline const QString LocalKey = QStringLiteral("local");

// An appointment whose alarm a snooze moved from `from` to `to`: the server keeps the alarm it
// had, acknowledged, so that the other devices do not ring again.
QJsonObject snoozed(const QString &from, const QString &to);
// The alarm time the server knows for an appointment that `state` notes and whose alarm time is
// `alarmTijd` now, snoozed again: the first of a chain of snoozes.
QString snoozedFrom(const QJsonObject &state, const QString &alarmTijd);

// An appointment a snooze added (its lines without the flag, `identity`): this desktop's own,
// never sent while it stays as it is.
QJsonObject local(const QStringList &identity);
// Whether `state` notes the appointment `identity` (its lines without the flag) as one of those.
bool isLocal(const QJsonObject &state, const QStringList &identity);

} // namespace Core::SyncNotes
