// Calendar texts and moments shared by the iCalendar tests.
#pragma once

#include "../planwacht/qtprint.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace IcalTest {

inline QTimeZone amsterdam()
{
    return QTimeZone("Europe/Amsterdam");
}

// A moment given as wall-clock time in `zone` (Amsterdam unless said otherwise).
inline QDateTime at(const QString &isoLocal, const QTimeZone &zone = amsterdam())
{
    const QDateTime naive = QDateTime::fromString(isoLocal, Qt::ISODate);
    return QDateTime(naive.date(), naive.time(), zone);
}

// A whole calendar around `body` (lines separated by "\n"), with CR LF line ends.
inline QByteArray ics(const QString &body)
{
    QString text = QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//Test//EN\n") +
                   body + QStringLiteral("\nEND:VCALENDAR\n");
    return text.replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toUtf8();
}

// One VEVENT with the given properties and components.
inline QString vevent(const QString &lines)
{
    static int uid = 0;
    return QStringLiteral("BEGIN:VEVENT\nUID:test-%1\nDTSTAMP:20260101T000000Z\n%2\nEND:VEVENT")
        .arg(++uid)
        .arg(lines);
}

} // namespace IcalTest
