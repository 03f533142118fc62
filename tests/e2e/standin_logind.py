"""A stand-in for the login manager on a private system bus: it owns the manager's name and
sends its PrepareForSleep signal when told, as the real one does around a sleep.

    /usr/bin/python3 standin_logind.py ADDRESS

Reads one command a line on stdin: "sleep" sends PrepareForSleep(true), "wake" sends
PrepareForSleep(false). After each it prints the moment the signal left (time.monotonic(),
which other processes on this machine share) once the bus has it. Prints "ready" once it owns
the name. Needs Debian's python3-gi, so it runs under /usr/bin/python3 whatever python the
tests themselves run under.
"""

import sys
import time

from gi.repository import Gio, GLib

NAME = "org.freedesktop.login1"
PATH = "/org/freedesktop/login1"
INTERFACE = "org.freedesktop.login1.Manager"


def main():
    connection = Gio.DBusConnection.new_for_address_sync(
        sys.argv[1],
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    reply = connection.call_sync(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        GLib.Variant("(su)", (NAME, 4)),  # do not queue
        GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, 5000, None)
    if reply.unpack()[0] != 1:  # the primary owner
        sys.exit(f"could not own {NAME}")
    print("ready", flush=True)
    for line in sys.stdin:
        command = line.strip()
        if command not in ("sleep", "wake"):
            print(f"unknown command {command!r}", flush=True)
            continue
        sent = time.monotonic()
        connection.emit_signal(None, PATH, INTERFACE, "PrepareForSleep",
                               GLib.Variant("(b)", (command == "sleep",)))
        connection.flush_sync(None)
        print(f"{sent:.6f}", flush=True)


if __name__ == "__main__":
    main()
