// The Opties menu's iCalendar export and import: a file chosen in a dialog, the appointments
// written to it or read from it through the book, and what was done told in a box.
#pragma once

#include <QObject>
#include <QString>

class QAction;
class QWidget;
namespace Core {
class AppointmentBook;
class Clock;
} // namespace Core

class ICalendarOptions : public QObject
{
    Q_OBJECT
public:
    // Connects the two menu items: the book's lists go out and come in, at the moment `clock`
    // gives. The boxes have `window` as their parent, which owns this object.
    ICalendarOptions(Core::AppointmentBook &book, const Core::Clock &clock, QAction *exportAction,
                     QAction *importAction, QWidget *window);

    // The work of the two items once the file is chosen (the tests' way in).
    void exportTo(const QString &path);
    void importFrom(const QString &path);

private:
    void chooseExport();
    void chooseImport();

    Core::AppointmentBook &m_book;
    const Core::Clock &m_clock;
    QWidget *m_window;
};
