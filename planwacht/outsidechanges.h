// Another program's changes to the data files (the backup tool, Belmelder's snooze, a text
// editor), loaded into Planwacht's book once no dialog of it is open.
#pragma once

#include <QObject>
#include <QTimer>

namespace Core {
class AppointmentBook;
}
class QWidget;

class OutsideChanges : public QObject
{
    Q_OBJECT
public:
    // Follows the files of `book`; a damaged appointments file read again gets the place of
    // `window` as its position lines in memory.
    OutsideChanges(Core::AppointmentBook &book, QWidget *window);

    // From now on changes are loaded (the start-up work read the files first).
    void start() { m_started = true; }

    // Loads what another program changed, as "&Herlaad alle lijsten" does, unless a dialog is
    // open: an entry dialog or a question shows a record as it was when it opened, so the load
    // waits and is tried again each second. True when a list changed.
    bool load();

Q_SIGNALS:
    // A list changed by a load that was not asked for by load()'s caller: the book saw the
    // change by itself, or a waiting load could go ahead.
    void loaded();

private:
    void follow();

    Core::AppointmentBook &m_book;
    QWidget *m_window;
    QTimer m_retry;
    bool m_started = false;
};
