// What the sync keeps per event in the UID file's entries: where the event lies on the server,
// its ETag, the record as both sides had it at the last sync, and the notes other programs
// leave for the sync (a snooze).
#include "syncstate.h"

#include "datetimeline.h"
#include "records.h"
#include "syncnotes.h"

#include <QJsonArray>

namespace Core::Sync {

namespace {

// Turns a SyncState into the JSON fields of a UID file entry and back, and judges a record by that
// state: how the server should see it, and whether it stays here. SyncState::of and toJson share
// the keys below, so a field added to one needs its counterpart in the other. toJson leaves out
// empty texts, empty lists and false flags, which of reads back from absent keys as the same
// defaults. serverView and staysLocal work on copies and change neither the record nor the state.
const QString HrefKey = QStringLiteral("href");
const QString EtagKey = QStringLiteral("etag");
const QString BaseKey = QStringLiteral("base");
const QString ObjectKey = QStringLiteral("object");
const QString DataKey = QStringLiteral("data");
const QString DayKey = QStringLiteral("day");
const QString ReasonKey = QStringLiteral("reason");
const QString MadeAfterKey = QStringLiteral("made-after");
const QString ZoneKey = QStringLiteral("zone");
const QString SentKey = QStringLiteral("sent");
const QString DeletedKey = QStringLiteral("deleted");
const QString HeldKey = QStringLiteral("held");
using SyncNotes::FromKey;
using SyncNotes::LocalKey;
using SyncNotes::SnoozedKey;
using SyncNotes::ToKey;

// A value that is no array gives an empty list; an element that is no text becomes an empty line,
// so the lines after it keep their places.
QStringList lines(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &line : value.toArray())
        list.append(line.toString());
    return list;
}

void put(QJsonObject &json, const QString &key, const QString &value)
{
    if (!value.isEmpty())
        json.insert(key, value);
}

void put(QJsonObject &json, const QString &key, const QStringList &value)
{
    if (!value.isEmpty())
        json.insert(key, QJsonArray::fromStringList(value));
}

// Two spellings of one time count as the same when both parse; otherwise the texts must be equal.
bool sameTime(const QString &a, const QString &b)
{
    const auto x = TimeLine(a).time();
    const auto y = TimeLine(b).time();
    return x && y ? *x == *y : a == b;
}

} // namespace

SyncState SyncState::of(const QJsonObject &json)
{
    SyncState state;
    state.href = json.value(HrefKey).toString();
    state.etag = json.value(EtagKey).toString();
    state.base = lines(json.value(BaseKey));
    state.object = json.value(ObjectKey).toString();
    state.data = json.value(DataKey).toString();
    state.day = json.value(DayKey).toString();
    state.reason = json.value(ReasonKey).toString();
    const QJsonObject snoozed = json.value(SnoozedKey).toObject();
    state.snoozedFrom = snoozed.value(FromKey).toString();
    state.snoozedTo = snoozed.value(ToKey).toString();
    state.local = lines(json.value(LocalKey));
    state.madeAfter = json.value(MadeAfterKey).toString();
    state.zone = json.value(ZoneKey).toString();
    state.sent = json.value(SentKey).toBool();
    state.deleted = json.value(DeletedKey).toBool();
    state.held = json.value(HeldKey).toBool();
    return state;
}

QJsonObject SyncState::toJson() const
{
    QJsonObject json;
    put(json, HrefKey, href);
    put(json, EtagKey, etag);
    put(json, BaseKey, base);
    put(json, ObjectKey, object);
    put(json, DataKey, data);
    put(json, DayKey, day);
    put(json, ReasonKey, reason);
    // snoozedFrom alone decides whether there is a snooze, here as in serverView.
    if (!snoozedFrom.isEmpty())
        json.insert(SnoozedKey, QJsonObject{{FromKey, snoozedFrom}, {ToKey, snoozedTo}});
    put(json, LocalKey, local);
    put(json, MadeAfterKey, madeAfter);
    put(json, ZoneKey, zone);
    if (sent)
        json.insert(SentKey, true);
    if (deleted)
        json.insert(DeletedKey, true);
    if (held)
        json.insert(HeldKey, true);
    return json;
}

QStringList serverView(UidList list, const QStringList &record, const SyncState &state)
{
    QStringList view = record;
    // Until the appointment is changed otherwise, its alarm as the server has it: the one the
    // snooze put off, given.
    if (list == UidList::Afspraken && !state.snoozedFrom.isEmpty() &&
        view.size() == Layouts::Afspraken.stride &&
        sameTime(view.at(AfspraakRecord::AlarmTijd), state.snoozedTo)) {
        // After a snooze from 9:00 to 9:10, a record with its alarm at 9:10 goes out as 9:00,
        // given. Once the user sets 9:30 the times differ and the record goes out as it is.
        view[AfspraakRecord::AlarmTijd] = state.snoozedFrom;
        view[AfspraakRecord::Vlag] = Gemeld;
    }
    return view;
}

bool staysLocal(UidList list, const QStringList &record, const SyncState &state)
{
    if (state.local.isEmpty())
        return false;
    QStringList identity = record;
    const RecordLayout layout = layoutOf(list);
    // state.local was kept without the flag, so a flag that changes leaves the record local, while
    // a change in another line makes it differ and ends its stay.
    if (layout.flag >= 0 && layout.flag < identity.size())
        identity.removeAt(layout.flag);
    return identity == state.local;
}

} // namespace Core::Sync
