// Records and files for the tests, built one way everywhere.
#pragma once

#include "records.h"

#include <QStringList>

namespace TestRecords {

// The five lines of an appointment: date, alarm time, time, description, flag.
inline QStringList afspraak(const QString &beschrijving,
                            const QString &datum = QStringLiteral("07-03-2004"),
                            const QString &flag = QStringLiteral("0"),
                            const QString &tijd = QStringLiteral("09:30"),
                            const QString &alarmTijd = QStringLiteral("09:00"))
{
    return {datum, alarmTijd, tijd, beschrijving, flag};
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
