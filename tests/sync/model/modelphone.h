// The phone of the sync's model test: another client of the calendar, through the same calls the
// sync makes, changing events as a phone's calendar does (its own text edits of the object, every
// other line kept): new events and series, a new summary or start, a delete, an alarm dismissed.
#pragma once

#include "calendarserver.h"

#include <QDateTime>
#include <QMap>

namespace ModelTest {

using namespace Core::Sync;

class ModelPhone
{
public:
    ModelPhone(CalendarServer &server, DavCalendar calendar);

    // Every object of the calendar: href -> text.
    QMap<QString, QByteArray> objects();

    // A new event of an hour at `start` (UTC) with an alarm 15 minutes before it; a series when
    // `rule` is given, with an exception at the occurrence `exdate` and a changed occurrence at
    // `changed` (its summary `summary` + " verzet") when they are valid. False when the server
    // refused it.
    bool add(const QString &uid, const QString &summary, const QDateTime &start,
             const QString &rule = {}, const QDateTime &exdate = {},
             const QDateTime &changed = {});
    // The summary of the object's event (its first without a RECURRENCE-ID), or its start
    // moved; the old summary is given back. Empty when the object is gone or unreadable.
    QString rename(const QString &href, const QString &summary);
    bool move(const QString &href, const QDateTime &start);
    // Its alarm dismissed (acknowledged after its moment).
    bool dismiss(const QString &href);
    bool remove(const QString &href);

    // The summary of the object's event, as its text has it.
    static QString summaryOf(const QByteArray &data);
    static bool isSeries(const QByteArray &data);

private:
    bool change(const QString &href, const std::function<bool(QStringList &lines)> &edit);

    CalendarServer &m_server;
    DavCalendar m_calendar;
};

} // namespace ModelTest
