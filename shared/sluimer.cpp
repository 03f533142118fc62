// Putting an alarm off: a one-off appointment's own alarm moved, or a one-off appointment the
// snoozed entry of the alarm window comes back as, in the appointments file.
#include "sluimer.h"

#include "datetimeline.h"
#include "errors.h"
#include "programfolder.h"
#include "recordfile.h"
#include "records.h"
#include "settings.h"
#include "sorting.h"
#include "startup.h"
#include "syncnotes.h"
#include "textforms.h"

#include <QDir>
#include <QUuid>

#include <optional>

namespace Core::Sluimer {

namespace {

// Minutes as they pass: across a change of summer time the alarm still comes after them.
QDateTime snoozedUntil(const QDateTime &now, int minutes)
{
    return now.addSecs(qint64(minutes) * 60);
}

// The one-off appointment's record with its alarm moved to `then`, when the entry is a one-off
// appointment's (a holiday's or birthday's date has no year, a recurring appointment's is
// "n.v.t.") and `then` falls on its date.
std::optional<QStringList> moved(const QStringList &entry, const QDateTime &then)
{
    if (entry.size() != Layouts::Alarm.stride)
        return std::nullopt;
    const std::optional<QDate> date = DateLine(entry.at(AlarmRecord::Datum)).date();
    if (!date || *date != then.date() || !TimeLine(entry.at(AlarmRecord::AlarmTijd)).time())
        return std::nullopt;
    return afspraakLines(entry.at(AlarmRecord::Datum), tijdText(then.time()),
                         entry.at(AlarmRecord::Tijd), entry.at(AlarmRecord::Beschrijving));
}

QString message(const QString &path, bool unreadable)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (unreadable)
        return u"Het alarm is niet uitgesteld: het afsprakenbestand " + shown +
               u" kan niet worden gelezen. Controleer of je dat bestand mag lezen. Het alarm "
               u"blijft in de lijst staan.";
    return u"Het alarm is niet uitgesteld: het afsprakenbestand " + shown +
           u" kan niet worden geschreven. Controleer of je in die map mag schrijven en of de "
           u"schijf niet vol is; houdt een ander programma het bestand bezet, probeer het dan zo "
           u"nog eens. Het alarm blijft in de lijst staan.";
}

// The sync's state in the UID entry of the appointment whose alarm window entry is `entry`, as
// the file holds it now; none when it has none.
QJsonObject syncStateOf(const RecordFile &file, const QStringList &entry)
{
    if (!file.uidFile())
        return {};
    try {
        const UidTable table = UidFile::read(file.uidFile()->path());
        if (const UidEntry *found = table.find(UidList::Afspraken, entry, 0))
            return found->syncState;
    } catch (const PlatformError &) {
        // Unreadable: the snooze's own alarm time is the one noted.
    }
    return {};
}

QString goneMessage(const QStringList &record)
{
    // One multi-argument arg() fills every place at once, so a '%' in a description stays.
    return QStringLiteral("De afspraak \"%1\" staat niet meer in het afsprakenbestand: een ander "
                          "programma heeft haar intussen gewijzigd of verwijderd. Het uitgestelde "
                          "alarm is toegevoegd als nieuwe afspraak op %2 om %3.")
        .arg(record.at(AfspraakRecord::Beschrijving), record.at(AfspraakRecord::Datum),
             record.at(AfspraakRecord::AlarmTijd));
}

} // namespace

const QList<int> &minuteChoices()
{
    static const QList<int> choices = {5, 10, 15, 30, 60};
    return choices;
}

QStringList afspraak(const QStringList &entry, const QDateTime &now, int minutes)
{
    const QDateTime then = snoozedUntil(now, minutes);
    const QString alarmTijd = tijdText(then.time());
    return afspraakLines(datumText(then.date()), alarmTijd, alarmTijd,
                         entry.value(AlarmRecord::Beschrijving));
}

Snoozed snooze(const QString &dataFolder, const QStringList &entry, const QDateTime &now,
               int minutes)
{
    const QString path = ProgramFolder::pathIn(dataFolder, DataFiles::Afspraken);
    const QStringList position = positionLines(DesignPosition);
    RecordFile file(Layouts::Afspraken);
    file.setPath(path);
    // A damaged file without its position lines gets the designed ones, every record line
    // keeping its place after them.
    file.setHeaderDefaults(position);
    bool gone = false;
    try {
        file.createIfMissing(position);
        // What is read here only tells apply() where this program stands: under the lock it
        // reads the file again if another program wrote it since, and finds the record there.
        file.load();
        if (const std::optional<QStringList> record = moved(entry, snoozedUntil(now, minutes))) {
            // The record as Planwacht gave it: its flag is no part of its identity. A snooze is
            // this desktop's own: the sync keeps the alarm it put off as the calendar's.
            const RecordRef given{entry + QStringList{Gemeld}};
            const QJsonObject state = syncStateOf(file, entry);
            const QString from =
                SyncNotes::snoozedFrom(state, entry.at(AlarmRecord::AlarmTijd));
            // A snooze's own record put off again stays this desktop's own, as it now is.
            QStringList identity = *record;
            identity.removeAt(AfspraakRecord::Vlag);
            const EntryUpdate note{
                EntryUpdate::MergeIfSynced, {},
                SyncNotes::isLocal(state, entry)
                    ? SyncNotes::local(identity)
                    : SyncNotes::snoozed(from, record->at(AfspraakRecord::AlarmTijd))};
            gone = file.apply({RecordChange::replace(given, *record).withEntry(note)},
                              SorteerOpTijd)
                       .gone > 0;
            if (!gone)
                return {true, *record, {}};
        }
        const QStringList record = afspraak(entry, now, minutes);
        RecordChange add = RecordChange::add(record);
        // While a sync runs, the new appointment stays here: the alarm it gives again is this
        // desktop's, and the server hears of the alarm given.
        if (Settings::syncSettings(dataFolder).enabled) {
            QStringList identity = record;
            identity.removeAt(AfspraakRecord::Vlag);
            add = add.withEntry({EntryUpdate::Set,
                                 {u"sluimer-" + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                      u"@planwacht",
                                  {}},
                                 SyncNotes::local(identity)});
        }
        file.apply({add}, SorteerOpTijd);
        return {true, record, gone ? goneMessage(record) : QString()};
    } catch (const PlatformError &error) {
        return {false, {}, message(path, error.kind() == PlatformError::Kind::CannotOpenFile)};
    }
}

} // namespace Core::Sluimer
