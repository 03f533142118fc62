// Putting an alarm off: the one-off appointment a snoozed entry of the alarm window comes back
// as, and its way into the appointments file.
#include "sluimer.h"

#include "datetimeline.h"
#include "errors.h"
#include "programfolder.h"
#include "recordfile.h"
#include "records.h"
#include "sorting.h"
#include "startup.h"
#include "textforms.h"

#include <QDir>

namespace Core::Sluimer {

namespace {

// HH:MM, or H:MM with a blank for the first hour digit as the editors store it.
bool isTijd(const QString &line)
{
    if (line.size() != 5 || line.at(2) != u':')
        return false;
    return TimeLine(line).time().has_value();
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

} // namespace

const QList<int> &minuteChoices()
{
    static const QList<int> choices = {5, 10, 15, 30, 60};
    return choices;
}

QStringList afspraak(const QStringList &entry, const QDateTime &now, int minutes)
{
    // Minutes as they pass: across a change of summer time the alarm still comes after them.
    const QDateTime then = now.addSecs(qint64(minutes) * 60);
    const QString alarmTijd = tijdText(then.time());
    const QString tijd = entry.value(AlarmRecord::Tijd);
    return afspraakLines(datumText(then.date()), alarmTijd, isTijd(tijd) ? tijd : alarmTijd,
                         entry.value(AlarmRecord::Beschrijving));
}

Check addRecord(const QString &dataFolder, const QStringList &record)
{
    const QString path = ProgramFolder::pathIn(dataFolder, DataFiles::Afspraken);
    const QStringList position = positionLines(DesignPosition);
    RecordFile file(Layouts::Afspraken);
    file.setPath(path);
    // A damaged file without its position lines gets the designed ones, every record line
    // keeping its place after them.
    file.setHeaderDefaults(position);
    try {
        file.createIfMissing(position);
        // What is read here only tells apply() where this program stands: under the lock it
        // reads the file again if another program wrote it since, and adds the record to that.
        file.load();
        file.apply({RecordChange::add(record)}, SorteerOpTijd);
    } catch (const PlatformError &error) {
        return {false, message(path, error.kind() == PlatformError::Kind::CannotOpenFile)};
    }
    return {};
}

} // namespace Core::Sluimer
