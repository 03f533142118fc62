// The phone of the sync's model test: another client of the calendar, through the same calls the
// sync makes, changing events as a phone's calendar does (its own text edits of the object, every
// other line kept): new events and series, a new summary or start, a delete, an alarm dismissed.
#include "modelphone.h"

#include "davaddress.h"

#include <functional>

namespace ModelTest {

namespace {

// Converts to UTC first, since the Z is literal text: 13:00 at an offset of one hour gives
// T120000Z.
QString utc(const QDateTime &moment)
{
    return moment.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// The object's lines, folded lines joined.
QStringList unfolded(const QByteArray &data)
{
    QStringList lines;
    // Splits on the newline alone and then takes off a carriage return, so both kinds of line
    // ending work. The empty piece after the last newline is dropped below.
    for (QString line : QString::fromUtf8(data).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Only the first blank belongs to the fold: "SUMMARY:Over" followed by " leg" becomes
        // "SUMMARY:Overleg", while a second blank would be part of the text.
        if ((line.startsWith(u' ') || line.startsWith(u'\t')) && !lines.isEmpty())
            lines.last() += line.mid(1);
        else if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

// Ends every line, the last one too, with CRLF. Long lines are not folded again, so an object that
// came in folded goes back with its lines whole.
QByteArray joined(const QStringList &lines)
{
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// The name must be followed by a colon or by the semicolon of a parameter: DTSTART matches
// "DTSTART;TZID=..." but not "DTSTARTX:...".
bool isProperty(const QString &line, const QString &name)
{
    return line.startsWith(name + u':') || line.startsWith(name + u';');
}

// The first and last line of the first event without a RECURRENCE-ID; {-1, -1} when none.
std::pair<int, int> masterEvent(const QStringList &lines)
{
    for (int begin = 0; begin < lines.size(); ++begin) {
        if (lines.at(begin) != u"BEGIN:VEVENT")
            continue;
        int end = begin;
        bool occurrence = false;
        // Goes through the whole event before deciding, as RECURRENCE-ID may stand on any of its
        // lines.
        while (end < lines.size() && lines.at(end) != u"END:VEVENT") {
            occurrence = occurrence || isProperty(lines.at(end), QStringLiteral("RECURRENCE-ID"));
            ++end;
        }
        // An event whose END:VEVENT is missing is not returned, so callers can rely on the second
        // index being that line.
        if (!occurrence && end < lines.size())
            return {begin, end};
    }
    return {-1, -1};
}

// Sets the event's property (outside its alarms), or adds it before the event's end.
void setProperty(QStringList &lines, std::pair<int, int> event, const QString &name,
                 const QString &line)
{
    int depth = 0;
    // Starts after the event's own BEGIN line, so depth is 0 on its own lines and 1 inside an
    // alarm. An alarm's DESCRIPTION is therefore never taken for the event's.
    for (int i = event.first + 1; i < event.second; ++i) {
        if (lines.at(i).startsWith(QStringLiteral("BEGIN:")))
            ++depth;
        else if (lines.at(i).startsWith(QStringLiteral("END:")))
            --depth;
        else if (depth == 0 && isProperty(lines.at(i), name)) {
            // Replaces the whole line with its parameters, so a start with a TZID can become a
            // plain UTC one. Only the first match is changed.
            lines[i] = line;
            return;
        }
    }
    // The new line takes the index of the END line, which moves down by one. The caller's pair is
    // not adjusted: its second index now names the new line, and a further insert there still
    // falls inside the event.
    lines.insert(event.second, line);
}

QString propertyValue(const QStringList &lines, std::pair<int, int> event, const QString &name)
{
    int depth = 0;
    for (int i = event.first + 1; i < event.second; ++i) {
        // Counts depth as setProperty() does, so that both mean the same line.
        if (lines.at(i).startsWith(QStringLiteral("BEGIN:")))
            ++depth;
        else if (lines.at(i).startsWith(QStringLiteral("END:")))
            --depth;
        else if (depth == 0 && isProperty(lines.at(i), name))
            return lines.at(i).section(u':', 1);
    }
    return {};
}

} // namespace

ModelPhone::ModelPhone(CalendarServer &server, DavCalendar calendar)
    : m_server(server)
    , m_calendar(std::move(calendar))
{}

QMap<QString, QByteArray> ModelPhone::objects()
{
    // An empty token asks for every member. A server without this report fails the call, and the
    // ETag list then gives the same hrefs.
    const SyncReport all = m_server.syncCollection(m_calendar, {});
    QStringList hrefs;
    if (all.ok()) {
        for (const DavMember &member : all.changed)
            hrefs.append(member.href);
    } else {
        for (const DavMember &member : m_server.etags(m_calendar).members)
            hrefs.append(member.href);
    }
    QMap<QString, QByteArray> found;
    // An empty calendar needs no multiget, and neither does one where both listings failed: the
    // result is an empty map in either case.
    if (hrefs.isEmpty())
        return found;
    for (const DavEvent &event : m_server.multiget(m_calendar, hrefs).events)
        found.insert(event.href, event.data);
    return found;
}

// Empty both when the object has no master event and when that event has no summary.
QString ModelPhone::summaryOf(const QByteArray &data)
{
    const QStringList lines = unfolded(data);
    const auto event = masterEvent(lines);
    return event.first < 0 ? QString() : propertyValue(lines, event, QStringLiteral("SUMMARY"));
}

bool ModelPhone::isSeries(const QByteArray &data)
{
    return data.contains("RRULE");
}

bool ModelPhone::add(const QString &uid, const QString &summary, const QDateTime &start,
                     const QString &rule, const QDateTime &exdate, const QDateTime &changed)
{
    QStringList lines{QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:2.0"),
                      QStringLiteral("PRODID:-//Planwacht model test//phone//NL")};
    // Writes one VEVENT. Without a valid occurrence it is the master, which alone gets the rule
    // and the excluded date. With one it is a changed occurrence, tied to the series by the same
    // UID and its RECURRENCE-ID.
    const auto event = [&](const QString &name, const QDateTime &at, const QDateTime &occurrence) {
        lines << QStringLiteral("BEGIN:VEVENT") << u"UID:" + uid
              << QStringLiteral("DTSTAMP:20261201T120000Z");
        if (occurrence.isValid())
            lines << u"RECURRENCE-ID:" + utc(occurrence);
        lines << u"DTSTART:" + utc(at) << u"DTEND:" + utc(at.addSecs(3600));
        if (!rule.isEmpty() && !occurrence.isValid()) {
            lines << u"RRULE:" + rule;
            if (exdate.isValid())
                lines << u"EXDATE:" + utc(exdate);
        }
        lines << u"SUMMARY:" + name << QStringLiteral("LOCATION:Kamer 4")
              << QStringLiteral("BEGIN:VALARM") << QStringLiteral("ACTION:DISPLAY")
              << QStringLiteral("DESCRIPTION:Herinnering") << QStringLiteral("TRIGGER:-PT15M")
              << QStringLiteral("END:VALARM") << QStringLiteral("END:VEVENT");
    };
    event(summary, start, {});
    // The occurrence keeps its old moment as RECURRENCE-ID and starts half an hour later: one of
    // 10:00 runs from 10:30 to 11:30. Without a rule there is no series to change, so the moment
    // is ignored, as exdate is.
    if (!rule.isEmpty() && changed.isValid())
        event(summary + QStringLiteral(" verzet"), changed.addSecs(1800), changed);
    lines << QStringLiteral("END:VCALENDAR");
    // The href follows from the UID, so adding the same UID again meets the existing object, and
    // the server's refusal comes back as false.
    const QString href = DavAddress::memberHref(m_calendar.href, uid + QStringLiteral(".ics"));
    return m_server.putNew(m_calendar, href, joined(lines)).ok();
}

// The shared path of rename(), move() and dismiss(). edit can run up to three times, each time on
// freshly read lines, so it must not build on what an earlier attempt left behind. When it returns
// false, nothing is written.
bool ModelPhone::change(const QString &href, const std::function<bool(QStringList &)> &edit)
{
    // As a phone writes: its change on what the server holds now, under its ETag.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const EventFetch now = m_server.get(m_calendar, href);
        if (!now.ok())
            return false;
        QStringList lines = unfolded(now.event.data);
        if (!edit(lines))
            return false;
        const WriteResult written =
            m_server.putUpdate(m_calendar, href, joined(lines), now.event.etag);
        if (written.ok())
            return true;
        // Only a write that came between the get and the put is worth another try, as the next
        // round reads the new text and ETag. Other failures end it at once.
        if (written.status != Status::PreconditionFailed)
            return false;
    }
    return false;
}

QString ModelPhone::rename(const QString &href, const QString &summary)
{
    QString was;
    const bool done = change(href, [&](QStringList &lines) {
        const auto event = masterEvent(lines);
        if (event.first < 0)
            return false;
        // Set anew on each attempt, so the value returned is the summary that the successful write
        // replaced.
        was = propertyValue(lines, event, QStringLiteral("SUMMARY"));
        setProperty(lines, event, QStringLiteral("SUMMARY"), u"SUMMARY:" + summary);
        return true;
    });
    // An event that had no summary also gives an empty string, so the caller can't tell that from
    // a failed rename.
    return done ? was : QString();
}

bool ModelPhone::move(const QString &href, const QDateTime &start)
{
    return change(href, [&](QStringList &lines) {
        const auto event = masterEvent(lines);
        if (event.first < 0)
            return false;
        setProperty(lines, event, QStringLiteral("DTSTART"), u"DTSTART:" + utc(start));
        // An event without a DTEND doesn't get one. Otherwise the event becomes one hour long,
        // whatever its length was, which keeps the end after the new start.
        if (!propertyValue(lines, event, QStringLiteral("DTEND")).isEmpty())
            setProperty(lines, event, QStringLiteral("DTEND"),
                        u"DTEND:" + utc(start.addSecs(3600)));
        return true;
    });
}

bool ModelPhone::dismiss(const QString &href)
{
    return change(href, [&](QStringList &lines) {
        const auto event = masterEvent(lines);
        // Without a master event both indices are -1 and the loop doesn't run. Only the first
        // alarm is dismissed, as the loop returns after it.
        for (int i = event.first; event.first >= 0 && i < event.second; ++i) {
            if (lines.at(i) != u"BEGIN:VALARM")
                continue;
            // The pair of the alarm's BEGIN and END lines lets setProperty() treat the alarm as it
            // does an event: the property lands inside the alarm, and dismissing again replaces
            // the line.
            int end = i;
            while (end < event.second && lines.at(end) != u"END:VALARM")
                ++end;
            // After every moment the model's events have.
            setProperty(lines, {i, end}, QStringLiteral("ACKNOWLEDGED"),
                        QStringLiteral("ACKNOWLEDGED:20291231T000000Z"));
            return true;
        }
        // No alarm to dismiss: change() then stops without a write.
        return false;
    });
}

bool ModelPhone::remove(const QString &href)
{
    const EventFetch now = m_server.get(m_calendar, href);
    // Tries once, unlike change(): if another write comes between the get and the remove, the ETag
    // no longer fits and the result is false. After a failed get the server is not asked to remove
    // anything.
    return now.ok() && m_server.remove(m_calendar, href, now.event.etag).ok();
}

} // namespace ModelTest
