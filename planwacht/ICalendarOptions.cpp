// The Opties menu's iCalendar export and import: a file chosen in a dialog, the appointments
// written to it or read from it through the book, and what was done told in a box.
#include "ICalendarOptions.h"

#include "application.h"
#include "appointmentbook.h"
#include "clock.h"
#include "errors.h"
#include "icalbook.h"
#include "icalexport.h"
#include "linefile.h"
#include "messages.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Core;

namespace {

const QString Filter = QStringLiteral("iCalendar-bestanden (*.ics *.ical *.ifb);;Alle bestanden (*)");

// The documents folder where there is one: a folder that does not exist would come into the
// file dialog as the name of a file ("Documents").
QString startFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace

ICalendarOptions::ICalendarOptions(Core::AppointmentBook &book, const Core::Clock &clock,
                                   QAction *exportAction, QAction *importAction, QWidget *window)
    : QObject(window)
    , m_book(book)
    , m_clock(clock)
    , m_window(window)
{
    connect(exportAction, &QAction::triggered, this,
            Ui::guard(this, &ICalendarOptions::chooseExport));
    connect(importAction, &QAction::triggered, this,
            Ui::guard(this, &ICalendarOptions::chooseImport));
}

void ICalendarOptions::chooseExport()
{
    const QString path = QFileDialog::getSaveFileName(
        m_window, QStringLiteral("Exporteren naar iCalendar"),
        QDir(startFolder()).filePath(QStringLiteral("Planwacht.ics")), Filter);
    if (!path.isEmpty())
        exportTo(path);
}

void ICalendarOptions::chooseImport()
{
    const QString path = QFileDialog::getOpenFileName(
        m_window, QStringLiteral("Importeren uit iCalendar"), startFolder(), Filter);
    if (!path.isEmpty())
        importFrom(path);
}

// A file that cannot be written ends the action with the central error box ("Cannot create file
// ...").
void ICalendarOptions::exportTo(const QString &path)
{
    const Ical::ExportResult result =
        Ical::exportBook(m_book, m_clock.now(), QTimeZone::systemTimeZone());
    LineFile::saveBytes(path, result.data);
    Ui::Messages::information(m_window, Ical::exportMessage(result, path));
}

// Yearly all-day events are asked about only when the file holds them: they are birthdays in one
// calendar and anniversaries in another.
void ICalendarOptions::importFrom(const QString &path)
{
    QByteArray bytes;
    try {
        bytes = LineFile::readBytes(path);
    } catch (const PlatformError &) {
        Ui::Messages::information(m_window, Ical::unreadableMessage(path));
        return;
    }
    Ical::ImportOptions options{false, m_clock.now(),
                                QTimeZone::systemTimeZone()};
    const Ical::ImportResult preview =
        Ical::importCalendar(bytes, m_book.afspraken(), m_book.herhaald(),
                             m_book.verjaardagen(), options);
    const auto yearly = preview.skipped.find(Ical::SkipReason::YearlyNotChosen);
    if (preview.ok() && yearly != preview.skipped.end() && yearly->second > 0) {
        options.verjaardagen = Ui::Messages::yesNo(
            m_window, QStringLiteral("Als verjaardagen importeren?"),
            QStringLiteral("Het bestand bevat %1 jaarlijkse gebeurtenis(sen) van een hele dag. "
                           "Wil je die als verjaardagen importeren?")
                .arg(yearly->second));
    }
    const Ical::ImportResult result = Ical::importInto(m_book, bytes, options);
    const Ical::BoxText summary = Ical::importBoxText(result, path);
    Ui::Messages::information(m_window, summary.text, summary.details);
}
