// An iCalendar file taken into the appointment book: the one place where an import changes the
// data files, for the menu and the command line alike.
#include "icalbook.h"

#include "appointmentbook.h"

namespace Core::Ical {

ImportResult importInto(AppointmentBook &book, const QByteArray &bytes,
                        const ImportOptions &options)
{
    ImportResult result =
        importCalendar(bytes, book.afspraken(), book.herhaald(), book.verjaardagen(), options);
    if (!result.ok())
        return result;

    // Each new record is an ordinary addition, as if typed in an editor: made again on the
    // file's contents should another program have written it meanwhile.
    auto add = [&book](AppointmentBook::List list, const QList<QStringList> &records) {
        if (records.isEmpty())
            return;
        QList<RecordChange> changes;
        changes.reserve(records.size());
        for (const QStringList &record : records)
            changes.append(RecordChange::add(record));
        book.apply(list, changes);
    };
    add(AppointmentBook::Afspraken, result.afspraken);
    add(AppointmentBook::Herhaald, result.herhaald);
    add(AppointmentBook::Verjaardagen, result.verjaardagen);
    return result;
}

} // namespace Core::Ical
