"""Reads the active window of a running program the way a screen reader does, through AT-SPI, and
prints it as JSON: the window's role and name, and every control in it with its role, name,
whether it is on the screen and the labels it is labelled by.

    /usr/bin/python3 atspi_reader.py --pid PID --window TITLE [--timeout SECONDS]

Needs Debian's python3-gi and gir1.2-atspi-2.0, so it runs under /usr/bin/python3 whatever
python the tests themselves run under. DBUS_SESSION_BUS_ADDRESS names the session bus on which
the accessibility bus is announced. Exits with 2 when no such window shows up in time.
"""

import argparse
import json
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# The items of these are data, not controls; they are not read one by one.
CONTAINERS_OF_ITEMS = {"list", "list box", "table", "tree", "tree table", "menu", "menu bar"}


def application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except gi.repository.GLib.Error:
            continue
    return None


def windows(app):
    found = []
    for i in range(app.get_child_count()):
        window = app.get_child_at_index(i)
        if window is not None:
            found.append(window)
    return found


def describe(node):
    labels = []
    for relation in node.get_relation_set() or []:
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            for k in range(relation.get_n_targets()):
                target = relation.get_target(k)
                labels.append(target.get_name() if target is not None else "")
    states = node.get_state_set()
    return {
        "role": node.get_role_name(),
        "name": node.get_name() or "",
        "description": node.get_description() or "",
        "showing": states.contains(Atspi.StateType.SHOWING),
        "labelled_by": labels,
    }


def controls(node, into):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None:
            continue
        entry = describe(child)
        into.append(entry)
        if entry["role"] not in CONTAINERS_OF_ITEMS:
            controls(child, into)
    return into


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("--window", required=True)
    parser.add_argument("--timeout", type=float, default=20.0)
    args = parser.parse_args()

    deadline = time.monotonic() + args.timeout
    seen = []
    while True:
        app = application(args.pid)
        if app is not None:
            tops = windows(app)
            seen = [(w.get_name(), w.get_state_set().contains(Atspi.StateType.ACTIVE))
                    for w in tops]
            for window in tops:
                # A dialog may share its title with the main window: the one with the
                # keyboard is the one just opened.
                if window.get_name() == args.window and \
                        window.get_state_set().contains(Atspi.StateType.ACTIVE):
                    result = describe(window)
                    result["controls"] = controls(window, [])
                    json.dump(result, sys.stdout, ensure_ascii=False)
                    return 0
        if time.monotonic() >= deadline:
            print(f"no window {args.window!r} of process {args.pid} on the accessibility bus; "
                  f"{'its windows (title, active): ' + repr(seen) if app else 'the process is not there'}",
                  file=sys.stderr)
            return 2
        time.sleep(0.2)


if __name__ == "__main__":
    sys.exit(main())
