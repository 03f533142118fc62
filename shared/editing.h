// The rules behind the list editors: what their lists show, the records they make, and the dates
// of the calendar picker.
#pragma once

#include "records.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace Core {

// What a list dialog shows: item k is record k, and item k owns the detail lines
// k * detailsPerItem ... k * detailsPerItem + detailsPerItem - 1.
struct ListFill
{
    QStringList items;
    QStringList details;
    int detailsPerItem = 1;

    // Detail line `offset` of item `item`, or "n.v.t." when there is no such item.
    QString detail(int item, int offset) const;
};

// The three lists. A damaged file whose last record is cut short is listed with that record as
// its last item, its missing lines read as empty, so the user sees it and can repair or delete
// it; nothing is read past the end.
//
// Appointments: the descriptions; per item date, alarm time, time and "Ja"/"Nee" for reported.
ListFill fillAfspraken(const QStringList &afsprakenData);
// Recurring appointments: the descriptions; per item time, alarm time and kind code.
ListFill fillHerhAfspr(const QStringList &herhaaldData);
// Birthdays: the names; per item the day and month.
ListFill fillVerjaardagen(const QStringList &verjaardagenData);

// The kind text of a recurring appointment's code "0" to "9". Other codes, which only a file
// edited by hand holds, are named as unknown together with the code.
QString KrijgSoort(const QString &code);
// The index in the kind list for a stored code, or -1 when the code is a number outside the list.
// Throws PlatformError when the code is no number at all.
int soortIndex(const QString &code);

// The calendar picker's dates. Its years run from 1 to 9999, as many as a date field can hold.
namespace Kalender {

constexpr int FirstYear = 1;
constexpr int LastYear = 9999;

// "Januari" ... "December" for 1 ... 12.
QString monthName(int month);

// `months` months further (or back when negative); a day that the new month lacks becomes its
// last day, so 31-01-2024 goes to 29-02-2024. A step past the first or last year changes nothing.
QDate step(QDate datum, int months);

// The date the picker opens on for the text of a date field ("DD-MM-YYYY", blanks where nothing
// was typed), given the date it holds now and today. A part whose first position is blank takes
// today's value; a typed part out of range (day or month 00, month above 12, year 0000) keeps the
// value the picker holds. Throws PlatformError "'%s' is not a valid integer value" for a typed
// part with a blank after its first digit, and "Invalid argument to date encode" when the parts
// make no real date (31-04, 30-02, 29-02 in a common year).
QDate load(QDate current, const QString &text, QDate today);

// DD-MM-YYYY with the year in four digits, leading zeros included, as a date field holds it.
QString text(QDate datum);

} // namespace Kalender

} // namespace Core
