// Records and files for the tests, built one way everywhere.
#pragma once

#include "records.h"

#include <QStringList>

namespace TestRecords {

// The five lines of an appointment (date, alarm time, time, description, flag), the one way the
// tests build one: the description first, then what the test cares about, in this order.
inline QStringList afspraak(const QString &beschrijving, const QString &flag = QStringLiteral("0"),
                            const QString &datum = QStringLiteral("24-12-2001"),
                            const QString &tijd = QStringLiteral("20:00"),
                            const QString &alarmTijd = QStringLiteral("19:30"))
{
    return Core::afspraakLines(datum, alarmTijd, tijd, beschrijving, flag);
}

// An appointment's identity as one text: its date, alarm time, time and description, the lines a
// program names it by whatever its flag.
inline QString identity(const QStringList &record)
{
    return record.mid(0, 4).join(u'|');
}

// Lines of a file: the leading lines, then the records in their order.
inline QStringList bestand(const QStringList &header, std::initializer_list<QStringList> records)
{
    QStringList lines = header;
    for (const QStringList &record : records)
        lines += record;
    return lines;
}

// An appointments file with the window at its designed place.
inline QStringList afsprakenBestand(std::initializer_list<QStringList> records)
{
    return bestand({QStringLiteral("107"), QStringLiteral("192")}, records);
}

// A backup file: its header line, then the records.
inline QStringList backupFile(std::initializer_list<QStringList> records)
{
    return bestand({Core::BackupHeader}, records);
}

} // namespace TestRecords
