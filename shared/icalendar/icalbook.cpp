// The appointment book and the data folder as iCalendar files: the one place where an import
// changes the data files and an export reads them, for the menu and the command line alike.
#include "icalbook.h"

#include "appointmentbook.h"
#include "linefile.h"
#include "programfolder.h"
#include "settings.h"

#include <QFileInfo>

namespace Core::Ical {

ImportResult importInto(AppointmentBook &book, const QByteArray &bytes,
                        const ImportOptions &options)
{
    ImportOptions withHorizon = options;
    withHorizon.horizonMonths =
        Settings::importHorizonMonths(QFileInfo(book.path(AppointmentBook::Afspraken)).path());
    ImportResult result =
        importCalendar(bytes, book.afspraken(), book.herhaald(), book.verjaardagen(), withHorizon,
                       book.uids().calendarKeys());
    if (!result.ok())
        return result;

    // Each new record is an ordinary addition, as if typed in an editor: made again on the
    // file's contents should another program have written it meanwhile. Its identity in the
    // other calendar goes into the UID file in the same locked step.
    auto add = [&book](AppointmentBook::List list, const QList<QStringList> &records,
                       const QList<CalendarIdentity> &identities) {
        if (records.isEmpty())
            return;
        QList<RecordChange> changes;
        changes.reserve(records.size());
        for (qsizetype i = 0; i < records.size(); ++i)
            changes.append(RecordChange::add(records.at(i), identities.value(i)));
        book.apply(list, changes);
    };
    add(AppointmentBook::Afspraken, result.afspraken, result.afsprakenIds);
    add(AppointmentBook::Herhaald, result.herhaald, result.herhaaldIds);
    add(AppointmentBook::Verjaardagen, result.verjaardagen, result.verjaardagenIds);
    return result;
}

ExportResult exportBook(const AppointmentBook &book, const QDateTime &now, const QTimeZone &zone)
{
    return exportCalendar(book.afspraken(), book.herhaald(), book.verjaardagen(), now, zone,
                          book.uids());
}

ExportResult exportFolder(const QString &folder, const QDateTime &now, const QTimeZone &zone)
{
    auto loadIfThere = [&folder](const QString &name) {
        const QString path = ProgramFolder::pathIn(folder, name);
        return QFileInfo::exists(path) ? LineFile::load(path) : QStringList();
    };
    return exportCalendar(loadIfThere(DataFiles::Afspraken), loadIfThere(DataFiles::Herhaald),
                          loadIfThere(DataFiles::Verjaardagen), now, zone,
                          UidFile::read(UidFile::pathIn(folder)));
}

} // namespace Core::Ical
