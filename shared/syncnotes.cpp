// The notes a program leaves for the calendar sync in a record's entry of the UID file: Belmelder's
// snooze is this desktop's own, and the sync must not send it on as an edit.
#include "syncnotes.h"

#include "datetimeline.h"

#include <QJsonArray>

namespace Core::SyncNotes {

QJsonObject snoozed(const QString &from, const QString &to)
{
    return {{SnoozedKey, QJsonObject{{FromKey, from}, {ToKey, to}}}};
}

QString snoozedFrom(const QJsonObject &state, const QString &alarmTijd)
{
    const QJsonObject note = state.value(SnoozedKey).toObject();
    const QString to = note.value(ToKey).toString();
    const auto was = TimeLine(to).time();
    const auto is = TimeLine(alarmTijd).time();
    if (!to.isEmpty() && was && is && *was == *is)
        return note.value(FromKey).toString();
    return alarmTijd;
}

QJsonObject local(const QStringList &identity)
{
    return {{LocalKey, QJsonArray::fromStringList(identity)}};
}

bool isLocal(const QJsonObject &state, const QStringList &identity)
{
    return state.value(LocalKey).toArray() == QJsonArray::fromStringList(identity);
}

} // namespace Core::SyncNotes
