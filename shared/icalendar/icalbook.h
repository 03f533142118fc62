// An iCalendar file taken into the appointment book: the one place where an import changes the
// data files, for the menu and the command line alike.
#pragma once

#include "icalimport.h"

namespace Core {
class AppointmentBook;
}

namespace Core::Ical {

// Turns `bytes` into new records and adds them to the book's lists, each list written once and
// put in order as the editors do. Nothing is written when the file cannot be used. Throws
// PlatformError when a data file cannot be written; the lists keep the new records.
ImportResult importInto(AppointmentBook &book, const QByteArray &bytes,
                        const ImportOptions &options);

} // namespace Core::Ical
