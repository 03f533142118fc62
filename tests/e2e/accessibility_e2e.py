"""Every window of the three programs as a screen reader finds it: read through AT-SPI, every
control a user can reach (button, check box, text field, list, combo box, slider, spin box)
has a name, or a label that names it.

Run: python3 accessibility_e2e.py --bin BUILD/bin [AccessibilityTest.test_name]

The programs run on the usual virtual desktop, but with a session bus of the test's own on
which at-spi2-core's bus launcher announces the accessibility bus, and with Qt's accessibility
switched on. The windows are opened as a user opens them, by keys, and read with
atspi_reader.py under Debian's python (python3-gi, gir1.2-atspi-2.0).
"""

import json
import subprocess
import unittest
from dataclasses import dataclass
from pathlib import Path

import harness
from harness import Desktop, HarnessError, wait_until

READER = Path(__file__).resolve().parent / "atspi_reader.py"
# Debian's python, where python3-gi lives; another python earlier on PATH does not have it.
SYSTEM_PYTHON = "/usr/bin/python3"
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

# The session bus of the test: no service can be started on it, so nothing but the bus
# launcher ever owns a name there. In particular no StatusNotifier host appears, and
# Planwacht's tray icon still goes to the window manager's dock, as in every other test.
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

# The roles of what a user operates; each needs a name of its own or a label.
CONTROL_ROLES = {
    "push button", "toggle button", "check box", "radio button", "link",
    "text", "entry", "password text", "spin button", "slider", "combo box",
    "list", "list box", "table", "tree", "tree table",
}

# A Monday morning with appointments to come and none due, so no alarm interrupts.
MOMENT = "2004-03-08 09:12:00"
AFSPRAKEN = ["120", "300",
             "08-03-2004", "10:15", "10:30", "Tandarts", "0",
             "09-03-2004", " 8:30", " 8:45", "Auto naar de garage", "0"]
HERHAALD = ["08:00", "07:55", "0", "Medicijnen innemen"]
VERJAARDAGEN = ["12-03", "Oma Jansen"]
ALARM = ["08-03-2004", "10:15", "10:30", "Tandarts",
         "n.v.t.", "07:55", "08:00", "Medicijnen innemen"]
BACKUP = ["[Korvelstade PlanwachtBackup-bestand]",
          "01-03-2004", "09:45", "10:00", "Kapper", "1"]


@dataclass(frozen=True)
class Shown:
    """A window and how a user opens it: `keys` pressed in the program's main window, or in
    the window titled `within` when that is given (which is opened first)."""
    program: str
    title: str
    keys: tuple = ()
    within: str = ""
    role: str = "dialog"
    links: tuple = ()


WINDOWS = [
    Shown("Planwacht", "Planwacht", role="frame"),
    Shown("Planwacht", "Afspraak invoeren", ("ctrl+n",)),
    Shown("Planwacht", "Kalender", ("ctrl+k",), within="Afspraak invoeren"),
    Shown("Planwacht", "Afspraken", ("ctrl+l",)),
    Shown("Planwacht", "Item verwijderen?", ("ctrl+d",), within="Afspraken", role="alert"),
    Shown("Planwacht", "Herhalende afspraken", ("ctrl+h",)),
    Shown("Planwacht", "Herhaalde afspraak invoeren", ("ctrl+n",), within="Herhalende afspraken"),
    Shown("Planwacht", "Verjaardagen", ("ctrl+v",)),
    Shown("Planwacht", "Verjaardag invoeren", ("ctrl+n",), within="Verjaardagen"),
    Shown("Planwacht", "Planwacht - Positie", ("ctrl+p",)),
    Shown("Planwacht", "Planwacht Info", ("ctrl+i",),
          links=("www.korvelstade.nl", "www.korvelstade.nl/planwacht")),
    # The menu key opens the main menu, whose Opties opens on "Planwacht instellen".
    Shown("Planwacht", "Planwacht Instellen", ("Menu", "o", "Return")),
    Shown("Belmelder", "Belmelder", role="frame"),
    Shown("PlanwachtBackup", "PlanwachtBackup", role="frame"),
    # From the first folder list past the drive list into the source list.
    Shown("PlanwachtBackup", "Afspraak wijzigen", ("Tab", "Tab", "alt+Return")),
    Shown("PlanwachtBackup", "Nieuw bestand", ("ctrl+n",)),
    # The program's information, a message box under the program's own title.
    Shown("PlanwachtBackup", "PlanwachtBackup", ("ctrl+i",), role="alert"),
]


class AccessibilityBus:
    """A session bus of the desktop's own with the accessibility bus announced on it."""

    def __init__(self, desk: Desktop):
        socket = desk.root_dir / "runtime" / "session-bus"
        config = desk.root_dir / "session-bus.conf"
        config.write_text(BUS_CONFIG.format(socket=socket))
        desk.start_command(["dbus-daemon", "--nofork", f"--config-file={config}"],
                           name="dbus-daemon")
        wait_until(socket.exists, message="the session bus")
        # Only the session bus is given: with the accessibility bus's address set directly,
        # Qt does not register its windows there.
        self.environment = {"DBUS_SESSION_BUS_ADDRESS": f"unix:path={socket}",
                            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
        desk.start_command([BUS_LAUNCHER, "--launch-immediately"], name="at-spi-bus-launcher",
                           env=self.environment)
        self.desk = desk

    def read(self, pid: int, title: str) -> dict:
        """The active window of that title of the program, as the reader gives it."""
        result = subprocess.run(
            [SYSTEM_PYTHON, str(READER), "--pid", str(pid), "--window", title],
            env=self.desk.environment(self.environment), capture_output=True, text=True,
            timeout=60)
        if result.returncode != 0:
            raise HarnessError(f"reading {title!r} failed:\n{result.stderr}")
        return json.loads(result.stdout)


def heard(control: dict) -> str:
    """What a screen reader says a control is for: the label it is labelled by, else its name.
    A combo box's own name is only the item it shows."""
    if control["labelled_by"]:
        return " ".join(control["labelled_by"]).strip()
    return "" if control["role"] == "combo box" else control["name"].strip()


def summary(window: dict) -> dict:
    """What the test holds each window to: its role, its controls without a name, the names
    that two controls of one kind share, and its links."""
    controls = [c for c in window["controls"] if c["showing"] and c["role"] in CONTROL_ROLES]
    unnamed = [f"{c['role']} (hint {c['description']!r})" if c["description"] else c["role"]
               for c in controls if not heard(c)]
    names = [(c["role"], heard(c)) for c in controls if heard(c)]
    alike = sorted({f"{role} {name!r}" for role, name in names if names.count((role, name)) > 1})
    links = [c["name"] for c in controls if c["role"] == "link"]
    return {"role": window["role"], "unnamed": unnamed, "alike": alike, "links": links}


class AccessibilityTest(unittest.TestCase):
    maxDiff = None

    def setUp(self):
        self.desk = self.enterContext(Desktop(harness.bin_dir()))
        self.bus = AccessibilityBus(self.desk)

    def check_windows(self, program: str, start) -> None:
        """Opens each window of the program in the table, reads it and closes it again."""
        main = start()
        pid = main.pid
        opened = {}

        def open_window(shown: Shown):
            parent = opened[shown.within] if shown.within else main
            parent.activate()
            before = {w.id for w in self.desk.windows(pid=pid)}
            self.desk.key(*shown.keys)
            window = wait_until(
                lambda: next((w for w in self.desk.windows(name=shown.title, pid=pid)
                              if w.id not in before), None),
                message=f"{shown.title!r} to open")
            opened[shown.title] = window
            return window

        for shown in (s for s in WINDOWS if s.program == program):
            with self.subTest(shown.title):
                chain = [shown]
                while chain[0].within:
                    chain.insert(0, next(s for s in WINDOWS if s.title == chain[0].within))
                windows = [open_window(s) for s in chain if s.keys]
                if not windows:
                    main.activate()
                try:
                    expected = {"role": shown.role, "unnamed": [], "alike": [],
                                "links": list(shown.links)}
                    self.assertEqual(summary(self.bus.read(pid, shown.title)), expected)
                finally:
                    for window in reversed(windows):
                        window.key("Escape")
                        window.wait_gone()

    def test_planwacht_and_its_dialogs(self):
        # Without Belmelder beside it Planwacht would start with a warning.
        self.desk.install("Planwacht", "Belmelder")
        self.desk.write_lines("Planwacht.dat", AFSPRAKEN)
        self.desk.write_lines("Planwacht_Herhaald.dat", HERHAALD)
        self.desk.write_lines("Planwacht_Verjaardagen.dat", VERJAARDAGEN)

        def start():
            program = self.desk.start("Planwacht", faketime=MOMENT, env=self.bus.environment)
            # The tray icon carries the program's name too: the main window is the wide one.
            return self.desk.wait_for_window(name="Planwacht", pid=program.pid,
                                             accept=lambda w: w.geometry().width > 100)
        self.check_windows("Planwacht", start)

    def test_belmelder(self):
        self.desk.install("Belmelder")
        self.desk.write_lines("~Afspraken.tmp", ALARM)

        def start():
            program = self.desk.start("Belmelder", faketime="2004-03-08 10:15:01",
                                      env=self.bus.environment)
            return self.desk.wait_for_window(name="Belmelder", pid=program.pid)
        self.check_windows("Belmelder", start)

    def test_planwachtbackup_and_its_dialogs(self):
        self.desk.install("PlanwachtBackup")
        self.desk.write_lines("Planwacht.dat", AFSPRAKEN)
        self.desk.write_lines("Reserve.bak", BACKUP)

        def start():
            program = self.desk.start("PlanwachtBackup", env=self.bus.environment)
            return self.desk.wait_for_window(name="PlanwachtBackup", pid=program.pid)
        self.check_windows("PlanwachtBackup", start)


if __name__ == "__main__":
    harness.main()
