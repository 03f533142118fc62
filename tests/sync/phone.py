#!/usr/bin/python3
"""The user's phone: another client of the calendar server (python3-caldav), which adds, edits
and deletes events while Planwacht's sync is away.

    phone.py URL USER PASSWORD CALENDAR_PATH CA add|edit|delete UID [SUMMARY]

CA: the certificate to trust, or "-" for none. Prints the event's href.
"""
import sys

import caldav

url, user, password, path, ca, action, uid = sys.argv[1:8]
summary = sys.argv[8] if len(sys.argv) > 8 else ""
client = caldav.DAVClient(url=url, username=user, password=password,
                          ssl_verify_cert=True if ca == "-" else ca)
calendar = client.calendar(url=url.rstrip("/") + path)
if action == "add":
    event = calendar.save_event(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Planwacht tests//phone//NL\r\n"
        f"BEGIN:VEVENT\r\nUID:{uid}\r\nDTSTAMP:20261201T120000Z\r\n"
        "DTSTART:20270120T080000Z\r\nDTEND:20270120T090000Z\r\n"
        f"SUMMARY:{summary}\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
elif action == "edit":
    event = calendar.event_by_uid(uid)
    event.icalendar_instance.walk("VEVENT")[0]["summary"] = summary
    event.save()
elif action == "delete":
    event = calendar.event_by_uid(uid)
    event.delete()
else:
    sys.exit("unknown action " + action)
print(event.url.path)
