#!/usr/bin/python3
"""The user's phone: another client of the calendar server (python3-caldav), which adds, edits
and deletes events while Planwacht's sync is away.

    phone.py URL USER PASSWORD CALENDAR_PATH CA ACTION UID [ARGS...]

CA: the certificate to trust, or "-" for none. ACTION:
  add UID SUMMARY [DTSTART [RRULE]]  a new event of an hour (DTSTART in UTC, 20270120T080000Z
                                     unless given) with a display alarm 15 minutes before it,
                                     a location and an attendee
  edit UID SUMMARY                   its summary changed, all else kept
  move UID DTSTART                   its start (and end) moved, in UTC
  delete UID                         the event deleted
  ack UID MOMENT                     its alarm acknowledged at MOMENT (UTC)
  (edit, move, delete and ack take "--etag ETAG" after their arguments: then only that version
  of the event is changed, as a phone writes what it showed its user; when the server holds
  another one, nothing is written and the exit code is 3)
  todo UID SUMMARY                   a to-do
  put UID                            the calendar object on standard input, as it is
  get UID                            prints the calendar object as the server has it
  remake -                           the calendar deleted and made again, empty, at its address
                                     and with its name (a restore, a server moved)
  drop -                             the calendar deleted
  list -                             prints the summary of each event, one a line, in order
  starts -                           the same, each after its start (UTC, or the day)
  events -                           each event on a line: UID, ETag, start (UTC), its first
                                     alarm's moment (UTC, or -), whether that is acknowledged
                                     (ack or -) and the summary, tab-separated
Prints the event's href (get, list, starts: what they print).
"""
import datetime
import sys

import caldav
import icalendar

url, user, password, path, ca, action, uid = sys.argv[1:8]
rest = sys.argv[8:]
only_version = None  # the ETag a change must find, if given
if "--etag" in rest:
    only_version = rest[rest.index("--etag") + 1]
    del rest[rest.index("--etag"):rest.index("--etag") + 2]
client = caldav.DAVClient(url=url, username=user, password=password,
                          ssl_verify_cert=True if ca == "-" else ca)
calendar = client.calendar(url=url.rstrip("/") + path)


class Version:
    """One event as the server holds it now, fetched with its ETag in one answer, and written or
    deleted only over that same version (If-Match): a change another client made meanwhile is
    never written over."""

    def __init__(self, uid):
        try:
            self.url = str(calendar.event_by_uid(uid).url)
        except caldav.lib.error.NotFoundError:
            sys.exit(3)  # deleted meanwhile
        answer = client.request(self.url, "GET")
        self.etag = answer.headers.get("ETag")
        if answer.status != 200 or self.etag != only_version:
            sys.exit(3)
        self.icalendar_instance = icalendar.Calendar.from_ical(answer.raw)

    def done(self, answer):
        if answer.status in (404, 412):
            sys.exit(3)
        if answer.status not in (200, 201, 204):
            sys.exit(f"the server answered {answer.status}")
        print(caldav.lib.url.URL.objectify(self.url).path)
        sys.exit(0)

    def save(self):
        self.done(client.request(self.url, "PUT", self.icalendar_instance.to_ical(),
                                 {"If-Match": self.etag,
                                  "Content-Type": "text/calendar; charset=utf-8"}))

    def delete(self):
        self.done(client.request(self.url, "DELETE", "", {"If-Match": self.etag}))


def fetch(uid):
    """The event to change: as caldav finds it, or, with --etag, only that version of it."""
    return calendar.event_by_uid(uid) if only_version is None else Version(uid)


def event_text(uid, summary, start, rule=None):
    # An hour later, also across midnight.
    end = (datetime.datetime.strptime(start, "%Y%m%dT%H%M%SZ")
           + datetime.timedelta(hours=1)).strftime("%Y%m%dT%H%M%SZ")
    return ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Planwacht tests//phone//NL\r\n"
            f"BEGIN:VEVENT\r\nUID:{uid}\r\nDTSTAMP:20261201T120000Z\r\n"
            f"DTSTART:{start}\r\nDTEND:{end}\r\n" + (f"RRULE:{rule}\r\n" if rule else "") +
            f"SUMMARY:{summary}\r\nLOCATION:Kamer 4\r\n"
            "ATTENDEE;CN=Ben:mailto:ben@example.org\r\n"
            "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Herinnering\r\nTRIGGER:-PT15M\r\n"
            "END:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")


def master(event):
    """The event's main component; `event` is a caldav object or an icalendar one."""
    instance = getattr(event, "icalendar_instance", event)
    for component in instance.walk("VEVENT"):
        if "RECURRENCE-ID" not in component:
            return component
    return instance.walk("VEVENT")[0]


if action == "add":
    start = rest[1] if len(rest) > 1 else "20270120T080000Z"
    event = calendar.save_event(event_text(uid, rest[0], start, rest[2] if len(rest) > 2 else None))
elif action == "edit":
    event = fetch(uid)
    master(event)["summary"] = rest[0]
    event.save()
elif action == "move":
    event = fetch(uid)
    component = master(event)
    start = icalendar.vDatetime.from_ical(rest[0])
    if "DTEND" in component:  # an event without one (Planwacht's) keeps its length as it is
        length = component.decoded("dtend") - component.decoded("dtstart")
        component["dtend"] = icalendar.vDatetime(start + length)
    component["dtstart"] = icalendar.vDatetime(start)
    event.save()
elif action == "delete":
    event = fetch(uid)
    event.delete()
elif action == "ack":
    event = fetch(uid)
    alarm = master(event).walk("VALARM")[0]
    if "ACKNOWLEDGED" in alarm:
        del alarm["ACKNOWLEDGED"]
    alarm.add("ACKNOWLEDGED", icalendar.vDatetime(icalendar.vDatetime.from_ical(rest[0])))
    event.save()
elif action == "todo":
    event = calendar.save_todo(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Planwacht tests//phone//NL\r\n"
        f"BEGIN:VTODO\r\nUID:{uid}\r\nDTSTAMP:20261201T120000Z\r\nSUMMARY:{rest[0]}\r\n"
        "END:VTODO\r\nEND:VCALENDAR\r\n")
elif action == "put":
    event = calendar.save_event(sys.stdin.read())
elif action in ("remake", "drop"):
    address = url.rstrip("/") + path
    client.delete(address)
    if action == "remake":
        client.mkcalendar(address, (
            '<?xml version="1.0" encoding="utf-8"?>'
            '<C:mkcalendar xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav"><D:set><D:prop>'
            '<D:displayname>Werk</D:displayname><C:supported-calendar-component-set>'
            '<C:comp name="VEVENT"/></C:supported-calendar-component-set>'
            '</D:prop></D:set></C:mkcalendar>'))
    sys.exit(0)
elif action == "list":
    summaries = sorted(str(master(e)["summary"]) for e in calendar.events())
    sys.stdout.write("".join(s + "\n" for s in summaries))
    sys.exit(0)
elif action == "starts":
    def start(component):
        value = component.decoded("dtstart")
        if hasattr(value, "astimezone"):
            return value.astimezone(datetime.timezone.utc).strftime("%Y%m%dT%H%MZ")
        return value.strftime("%Y%m%d")
    lines = sorted(start(master(e)) + " " + str(master(e)["summary"]) for e in calendar.events())
    sys.stdout.write("".join(line + "\n" for line in lines))
    sys.exit(0)
elif action == "events":
    def utc(value):
        return value.astimezone(datetime.timezone.utc).strftime("%Y%m%dT%H%M%SZ")
    lines = []
    for listed in calendar.objects():
        answer = client.request(str(listed.url), "GET")
        if answer.status != 200:
            continue  # deleted since it was listed
        component = master(icalendar.Calendar.from_ical(answer.raw))
        start = component.decoded("dtstart")
        alarm, acknowledged = "-", "-"
        for valarm in component.walk("VALARM"):
            trigger = valarm.decoded("trigger")
            if isinstance(trigger, datetime.timedelta):
                alarm = utc(start + trigger) if hasattr(start, "astimezone") else "-"
            else:
                alarm = utc(trigger)
            acknowledged = "ack" if "ACKNOWLEDGED" in valarm else "-"
            break
        lines.append("\t".join([str(component["uid"]), answer.headers.get("ETag", ""),
                                utc(start) if hasattr(start, "astimezone")
                                else start.strftime("%Y%m%d"), alarm, acknowledged,
                                str(component["summary"])]))
    sys.stdout.write("".join(line + "\n" for line in sorted(lines)))
    sys.exit(0)
elif action == "get":
    event = calendar.event_by_uid(uid)
    sys.stdout.write(event.data)
    sys.exit(0)
else:
    sys.exit("unknown action " + action)
print(event.url.path)
