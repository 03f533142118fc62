// A change the user asked for, made through the appointment book, with what the user is told
// when its record is gone.
#pragma once

#include "appointmentbook.h"

class QWidget;

// Makes `change` to `list` through the book: the list is put in its order and written, and every
// view of it follows. When the record the change names is gone (another program removed it
// meanwhile) nothing is changed, the user is told so over `parent` and the lists show the file's
// contents: false then. A file that cannot be written raises the platform error; the change stays
// in memory for the next write.
bool saveChange(QWidget *parent, Core::AppointmentBook &book, Core::AppointmentBook::List list,
                const Core::RecordChange &change);
