// Another program's changes to the data files (the backup tool, Belmelder's snooze, a text
// editor), loaded into Planwacht's book once no dialog of it is open.
#include "outsidechanges.h"

#include "appointmentbook.h"

#include <QApplication>
#include <QWidget>

OutsideChanges::OutsideChanges(Core::AppointmentBook &book, QWidget *window)
    : QObject(window)
    , m_book(book)
    , m_window(window)
{
    m_retry.setObjectName(QStringLiteral("Herlaad_Timer"));
    m_retry.setInterval(1000);
    connect(&m_retry, &QTimer::timeout, this, &OutsideChanges::follow);
    connect(&m_book, &Core::AppointmentBook::possiblyChangedOnDisk, this, &OutsideChanges::follow);
}

bool OutsideChanges::load()
{
    if (!m_started || m_book.changedOnDisk().isEmpty()) {
        m_retry.stop();
        return false;
    }
    if (QApplication::activeModalWidget()) {
        m_retry.start();
        return false;
    }
    m_retry.stop();
    // The window's position is not read again.
    m_book.setWindowPosition(m_window->y(), m_window->x());
    return m_book.reloadOutsideChanges();
}

void OutsideChanges::follow()
{
    if (load())
        Q_EMIT loaded();
}
