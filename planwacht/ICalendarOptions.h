// The Opties menu's iCalendar export and import: a file chosen in a dialog, the appointments
// written to it or read from it through the book, and what was done told in a box.
#pragma once

#include <QObject>
#include <QString>

class QAction;
class TPlanwachtForm;

class ICalendarOptions : public QObject
{
    Q_OBJECT
public:
    // Connects the two menu items; `form` owns this object and gives the book and the clock.
    ICalendarOptions(TPlanwachtForm &form, QAction *exportAction, QAction *importAction);

    // The work of the two items once the file is chosen (the tests' way in).
    void exportTo(const QString &path);
    void importFrom(const QString &path);

private:
    void chooseExport();
    void chooseImport();

    TPlanwachtForm &m_form;
};
