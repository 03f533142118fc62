"""Planwacht as a whole program on a virtual desktop: first start, the alarm at its minute, the
switches, and the alarm end to end with the real Belmelder.

Run: python3 test_planwacht.py --bin BUILD/bin [PlanwachtTest.test_name]
Set E2E_SCREENSHOTS to a folder to keep screenshots.
"""

import os
import re
import time
import unittest
from pathlib import Path

import harness
from harness import Desktop, Rect, wait_until

APPOINTMENTS = "Planwacht.dat"
RECURRING = "Planwacht_Herhaald.dat"
BIRTHDAYS = "Planwacht_Verjaardagen.dat"
HAND_OFF = "~Afspraken.tmp"

# Stands in for Belmelder: keeps each hand-off file it is given, and the real moment it came
# (each program under libfaketime starts its own clock anew, so the faked one says nothing here).
STAND_IN = """#!/bin/sh
n=$(ls handoff-*.txt 2>/dev/null | wc -l)
env -u LD_PRELOAD -u FAKETIME date +%s.%N > "moment-$n.txt"
cp "$PWD/~Afspraken.tmp" "handoff-$n.txt"
"""


class PlanwachtTest(unittest.TestCase):
    def setUp(self):
        self.desk = self.enterContext(Desktop(harness.bin_dir()))
        self.desk.install("Planwacht")
        # Without an alarm program Planwacht warns at every check.
        self.install_stand_in()

    def screenshot(self, name):
        folder = os.environ.get("E2E_SCREENSHOTS")
        if folder:
            self.desk.screenshot(Path(folder) / f"{name}.png")

    def install_stand_in(self):
        path = self.desk.write_bytes("Belmelder", STAND_IN.encode())
        path.chmod(0o755)

    def start(self, *args, **kwargs):
        program = self.desk.start("Planwacht", *args, **kwargs)
        # The tray icon is the program's first window on the screen, the main window the other.
        wait_until(lambda: self.tray_icon(), message="Planwacht's tray icon")
        return program

    def tray_icon(self):
        """The geometry of Planwacht's icon in the window manager's dock, if it is there."""
        # A window that closes while the tree is walked makes xwininfo fail ("BadWindow"): that
        # walk finds nothing, and the callers' waits look again.
        tree = self.desk.run(["xwininfo", "-root", "-tree"], check=False)
        for line in tree.splitlines():
            match = re.search(r'"Planwacht": \("Planwacht" "Planwacht"\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+'
                              r'\s+\+(-?\d+)\+(-?\d+)', line)
            if match:
                width, height, x, y = map(int, match.groups())
                if width <= 64 and height <= 64:
                    return Rect(x, y, width, height)
        return None

    def main_window(self, program):
        """The main window once it is on the screen (the tray icon shares its name)."""
        return self.desk.wait_for_window(name="Planwacht", pid=program.pid,
                                         accept=lambda w: w.geometry().width > 100)

    def main_windows(self, program):
        return [w for w in self.desk.windows(name="Planwacht", pid=program.pid)
                if w.geometry().width > 100]

    def test_first_start_in_an_empty_folder_creates_the_three_files(self):
        program = self.start()
        window = self.main_window(program)
        wait_until(lambda: self.desk.path(RECURRING).exists(), message="the data files")
        self.assertEqual(self.desk.path(APPOINTMENTS).read_bytes(), b"107\r\n192\r\n")
        self.assertEqual(self.desk.path(RECURRING).read_bytes(), b"")
        self.assertEqual(self.desk.path(BIRTHDAYS).read_bytes(), b"")
        self.assertEqual((window.geometry().x, window.geometry().y), (192, 107))
        # No taskbar entry: the tray icon stands in for the window.
        self.assertIn("_NET_WM_WINDOW_TYPE_UTILITY", window.property("_NET_WM_WINDOW_TYPE"))
        self.screenshot("planwacht-first-start")
        self.assertTrue(program.running, program.output())

    def test_a_due_appointment_reaches_belmelder_at_second_one_and_is_marked(self):
        self.desk.write_lines(APPOINTMENTS, [
            "300", "200",
            "07-03-2004", "09:45", "10:00", "Tandarts", "0",
            "08-03-2004", "09:45", "10:00", "Morgen", "0",
        ])
        started = time.time()
        program = self.start(faketime="2004-03-07 09:44:57")
        window = self.main_window(program)
        self.assertEqual((window.geometry().x, window.geometry().y), (200, 300))
        wait_until(lambda: self.desk.path("handoff-0.txt").exists(), timeout=30,
                   message="the stand-in Belmelder to be started")
        self.assertEqual(self.desk.read_lines("handoff-0.txt"),
                         ["07-03-2004", "09:45", "10:00", "Tandarts"])
        # Its clock started at 09:44:57, so second 1 of 09:45 came four seconds later.
        came = float(self.desk.path("moment-0.txt").read_text()) - started
        self.assertGreaterEqual(came, 3.9)
        self.assertLess(came, 5.5)
        wait_until(lambda: self.desk.read_lines(APPOINTMENTS)[6] == "1",
                   message="the appointment marked reported")
        self.assertEqual(self.desk.read_lines(APPOINTMENTS)[11], "0")
        self.assertFalse(self.desk.path("handoff-1.txt").exists(), "reported once only")

    def test_start_with_m_is_hidden_and_the_tray_icon_brings_it_back(self):
        program = self.start("/m")
        icon = self.tray_icon()
        self.assertEqual(self.main_windows(program), [], "the window stays hidden")
        # The icon's double-click does what the menu's bold item says: here, show the window.
        x, y = icon.center
        self.desk.run(["xdotool", "mousemove", str(int(x)), str(int(y)), "click", "--repeat", "2",
                       "--delay", "80", "1"])
        window = self.main_window(program)
        self.assertEqual((window.geometry().x, window.geometry().y), (192, 107))
        self.desk.run(["xdotool", "mousemove", str(int(x)), str(int(y)), "click", "3"])
        self.screenshot("planwacht-tray-menu")

    def test_an_alarm_program_that_cannot_show_the_entries_leaves_no_alarm_unseen(self):
        """Belmelder is there but without its run bit, or it ends at once with an error: the
        user sees the due entries in Planwacht's own box, and the hand-off file is not left."""
        broken = {"without its run bit": (STAND_IN, 0o644),
                  "ending at once": ("#!/bin/sh\necho 'kan niet' >&2\nexit 3\n", 0o755)}
        for case, (content, mode) in broken.items():
            with self.subTest(case):
                self.desk.write_bytes("Belmelder", content.encode()).chmod(mode)
                self.desk.write_lines(APPOINTMENTS, [
                    "107", "192", "06-03-2004", "17:00", "17:30", "Tandarts", "0"])
                program = self.start()
                box = self.desk.wait_for_window(
                    name="Planwacht", pid=program.pid, timeout=30,
                    accept=lambda w: "_NET_WM_WINDOW_TYPE_DIALOG"
                    in w.property("_NET_WM_WINDOW_TYPE"))
                text = box.copy("ctrl+c")
                self.assertIn("LET OP!  Het programma 'Belmelder' kon deze afspraken niet tonen:",
                              text)
                self.assertIn("Tandarts", text)
                self.assertIn("Datum: 06-03-2004   Alarmtijd: 17:00   Tijd: 17:30", text)
                self.screenshot(f"planwacht-alarm-{case.replace(' ', '-')}")
                self.assertFalse(self.desk.path(HAND_OFF).exists())
                self.assertEqual(self.desk.read_lines(APPOINTMENTS)[6], "1")
                program.stop()

    def test_an_alarm_end_to_end_with_the_real_belmelder(self):
        self.desk.install("Belmelder")
        self.desk.write_lines(APPOINTMENTS, [
            "107", "192", "31-01-2005", "09:00", "09:30", "Tandarts", "0"])
        self.desk.write_lines(RECURRING, ["09:30", "09:00", "0", "Koffie"])
        self.desk.write_lines(BIRTHDAYS, ["31-01", "Jan"])
        planwacht = self.start(faketime="2005-01-31 09:00:03")
        alarm = self.desk.wait_for_window(name="Belmelder")
        wait_until(lambda: not self.desk.path(HAND_OFF).exists(),
                   message="Belmelder to take the hand-off file")
        texts = [alarm.copy("ctrl+c")]
        for _ in range(2):
            texts.append(alarm.copy("Down", "ctrl+c"))
        self.assertEqual(texts, ["Verjaardag Jan", "Koffie", "Tandarts"])
        self.screenshot("planwacht-with-belmelder")
        alarm.focus()
        wait_until(lambda: (self.desk.key("Escape"), not alarm.is_viewable())[1], timeout=30,
                   interval=0.5, message="Esc to close the alarm window")
        self.assertEqual(self.desk.read_lines(APPOINTMENTS)[6], "1")
        self.assertTrue(planwacht.running, planwacht.output())


if __name__ == "__main__":
    harness.main()
