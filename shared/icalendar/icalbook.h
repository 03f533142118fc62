// The appointment book and the data folder as iCalendar files: the one place where an import
// changes the data files and an export reads them, for the menu and the command line alike.
#pragma once

#include "icalimport.h"

namespace Core {
class AppointmentBook;
}

namespace Core::Ical {

// Turns `bytes` into new records and adds them to the book's lists, each list written once and
// put in order as the editors do, each record's identity in its calendar kept in the UID file.
// The UID file tells what an earlier import brought in already, and the settings file of the
// book's folder how far ahead series are taken in (the horizon of `options` is not used).
// Nothing is written when the file cannot be used. Throws PlatformError when a data file, or the
// UID file, cannot be read or written; the lists keep the new records.
ImportResult importInto(AppointmentBook &book, const QByteArray &bytes,
                        const ImportOptions &options);

// The book's lists as one calendar, each record under the UID its UID file keeps for it. Throws
// PlatformError when the UID file cannot be read.
ExportResult exportBook(const AppointmentBook &book, const QDateTime &now, const QTimeZone &zone);

// The data files in `folder` as they are, as one calendar; a file that is not there yet counts
// as empty, and none is made. Throws PlatformError when one cannot be read.
ExportResult exportFolder(const QString &folder, const QDateTime &now, const QTimeZone &zone);

} // namespace Core::Ical
