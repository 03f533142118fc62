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
  todo UID SUMMARY                   a to-do
  put UID                            the calendar object on standard input, as it is
  get UID                            prints the calendar object as the server has it
  remake -                           the calendar deleted and made again, empty, at its address
                                     and with its name (a restore, a server moved)
  drop -                             the calendar deleted
  list -                             prints the summary of each event, one a line, in order
  starts -                           the same, each after its start (UTC, or the day)
Prints the event's href (get, list, starts: what they print).
"""
import datetime
import sys

import caldav
import icalendar

url, user, password, path, ca, action, uid = sys.argv[1:8]
rest = sys.argv[8:]
client = caldav.DAVClient(url=url, username=user, password=password,
                          ssl_verify_cert=True if ca == "-" else ca)
calendar = client.calendar(url=url.rstrip("/") + path)


def event_text(uid, summary, start, rule=None):
    end = start[:9] + f"{int(start[9:11]) + 1:02d}" + start[11:]
    return ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Planwacht tests//phone//NL\r\n"
            f"BEGIN:VEVENT\r\nUID:{uid}\r\nDTSTAMP:20261201T120000Z\r\n"
            f"DTSTART:{start}\r\nDTEND:{end}\r\n" + (f"RRULE:{rule}\r\n" if rule else "") +
            f"SUMMARY:{summary}\r\nLOCATION:Kamer 4\r\n"
            "ATTENDEE;CN=Ben:mailto:ben@example.org\r\n"
            "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Herinnering\r\nTRIGGER:-PT15M\r\n"
            "END:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")


def master(event):
    for component in event.icalendar_instance.walk("VEVENT"):
        if "RECURRENCE-ID" not in component:
            return component
    return event.icalendar_instance.walk("VEVENT")[0]


if action == "add":
    start = rest[1] if len(rest) > 1 else "20270120T080000Z"
    event = calendar.save_event(event_text(uid, rest[0], start, rest[2] if len(rest) > 2 else None))
elif action == "edit":
    event = calendar.event_by_uid(uid)
    master(event)["summary"] = rest[0]
    event.save()
elif action == "move":
    event = calendar.event_by_uid(uid)
    component = master(event)
    start = icalendar.vDatetime.from_ical(rest[0])
    if "DTEND" in component:  # an event without one (Planwacht's) keeps its length as it is
        length = component.decoded("dtend") - component.decoded("dtstart")
        component["dtend"] = icalendar.vDatetime(start + length)
    component["dtstart"] = icalendar.vDatetime(start)
    event.save()
elif action == "delete":
    event = calendar.event_by_uid(uid)
    event.delete()
elif action == "ack":
    event = calendar.event_by_uid(uid)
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
elif action == "get":
    event = calendar.event_by_uid(uid)
    sys.stdout.write(event.data)
    sys.exit(0)
else:
    sys.exit("unknown action " + action)
print(event.url.path)
