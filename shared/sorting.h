// Ordering of the appointments and birthdays, and the lines of the appointment list.
#pragma once

#include <QString>
#include <QStringList>

namespace Core {

// The line the appointment list shows for one appointment: the description cut or padded to 25
// characters, a blank, the date, a blank and the time, so that the columns line up.
QString afspraakListLine(const QString &description, const QString &dateLine, const QString &timeLine);

// The line of appointment record `record` of the appointments file. A partial last record is
// listed with what it holds.
QString afspraakListLine(const QStringList &afsprakenData, int record);
// One line per appointment record, in file order.
QStringList afspraakListLines(const QStringList &afsprakenData);

// The sort key of an appointment: year, month and day taken from their places in the date line,
// then the whole time line.
QString sortKey(const QString &dateLine, const QString &timeLine);

// Puts the appointment records that follow `headerLines` leading lines in order of date and
// time; records with equal date and time keep their order, and a partial last record stays at
// the end. The leading lines and every record's lines are left as they are.
void sortAfspraken(QStringList &lines, int headerLines);

// The appointments file: two position lines, then the records.
void SorteerOpTijd(QStringList &afsprakenData);

// The birthdays file: ordered by month, then day, then name, letter case ignored; equal keys keep
// their order and their own letter case.
void SorteerVerjOpTijd(QStringList &verjaardagenData);

} // namespace Core
