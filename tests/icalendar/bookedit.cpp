// An edit of one appointment as Planwacht's editor makes it (a change through the appointment
// book, under the files' locks), for the tests of a second export after an edit.
//
//   bookedit <data folder> <date> <time> <description> <new date> <new time>
//
// The appointment keeps the distance of its alarm to its time. Ends with 1 when there is no
// such appointment.
#include "appointmentbook.h"
#include "datetimeline.h"
#include "startup.h"
#include "textforms.h"

#include <QCoreApplication>

using namespace Core;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7)
        return 2;
    AppointmentBook book;
    if (!book.openFolder(args.at(1), DesignPosition).isEmpty())
        return 1;
    const RecordLayout layout = Layouts::Afspraken;
    const QStringList &lines = book.afspraken();
    for (int i = 0; i < layout.completeRecordCount(lines.size()); ++i) {
        const RecordRef ref = recordRef(lines, layout, i);
        if (ref.lines.at(AfspraakRecord::Datum) != args.at(2) ||
            ref.lines.at(AfspraakRecord::Tijd) != args.at(3) ||
            ref.lines.at(AfspraakRecord::Beschrijving) != args.at(4))
            continue;
        const QTime oldTime = *TimeLine(args.at(3)).time();
        const QTime alarm = *TimeLine(ref.lines.at(AfspraakRecord::AlarmTijd)).time();
        const QTime newTime = *TimeLine(args.at(6)).time();
        const QStringList edited = afspraakLines(
            args.at(5), tijdText(newTime.addSecs(oldTime.secsTo(alarm))), args.at(6), args.at(4));
        return book.apply(AppointmentBook::Afspraken, RecordChange::replace(ref, edited)).written
                   ? 0
                   : 1;
    }
    return 1;
}
