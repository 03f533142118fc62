// A change the user asked for, made through the appointment book, with what the user is told
// when its record is gone.
#include "bookchange.h"

#include "messages.h"

bool saveChange(QWidget *parent, Core::AppointmentBook &book, Core::AppointmentBook::List list,
                const Core::RecordChange &change)
{
    if (book.apply(list, change).gone == 0)
        return true;
    Ui::Messages::information(parent, Core::goneMessage(book.path(list)));
    return false;
}
