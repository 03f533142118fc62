"""An alarm put off in Belmelder comes back from a running Planwacht at its minute.

Run: python3 sluimer_e2e.py --bin BUILD/bin [SluimerTest.test_name]
Set E2E_SCREENSHOTS to a folder to keep screenshots.
"""

import os
import sys
import time
import unittest
from pathlib import Path

sys.dont_write_bytecode = True  # no cache folder beside the sources
import harness  # noqa: E402
from harness import Desktop, wait_until  # noqa: E402

APPOINTMENTS = "Planwacht.dat"
HAND_OFF = "~Afspraken.tmp"
SPEED = 10  # the faked clock runs ten times as fast: ten minutes take one

# Stands between Planwacht and the real Belmelder: notes the moment on Planwacht's faked clock
# and the entries of each alarm it is started for, then shows the alarm with Belmelder itself.
ALARM_PROGRAM = """#!/bin/sh
n=$(ls moment-*.txt 2>/dev/null | wc -l)
cp "$PWD/~Afspraken.tmp" "handoff-$n.txt"
date '+%d-%m-%Y %H:%M:%S' > "moment-$n.txt"
exec "$PWD/Belmelder-echt" "$@"
"""


class SluimerTest(unittest.TestCase):
    def setUp(self):
        self.desk = self.enterContext(Desktop(harness.bin_dir()))
        self.desk.install("Planwacht", "Belmelder")
        os.rename(self.desk.path("Belmelder"), self.desk.path("Belmelder-echt"))
        self.desk.write_bytes("Belmelder", ALARM_PROGRAM.encode()).chmod(0o755)

    def screenshot(self, name):
        folder = os.environ.get("E2E_SCREENSHOTS")
        if folder:
            self.desk.screenshot(Path(folder) / f"{name}.png")

    def alarms(self):
        """The moments (on the faked clock) at which Planwacht gave an alarm, and its entries."""
        found = []
        for n in range(10):
            moment = self.desk.path(f"moment-{n}.txt")
            if not moment.exists() or not moment.read_text().strip():
                break
            found.append((moment.read_text().strip(), self.desk.read_lines(f"handoff-{n}.txt")))
        return found

    def snooze(self, alarm):
        """Alt+S once the alarm has held the keyboard for its second (a tenth of one here): ten
        minutes, as offered, put the only entry off, and the window goes."""
        alarm.focus()
        time.sleep(0.5)
        for _ in range(3):  # a key the window took too soon is swallowed: press it again
            self.desk.key("alt+s")
            try:
                alarm.wait_gone(1)
                break
            except harness.HarnessError:
                pass
        alarm.wait_gone(5)

    def test_an_appointment_snoozed_within_its_day_moves_its_own_alarm(self):
        self.desk.write_lines(APPOINTMENTS, [
            "107", "192", "07-03-2004", "09:45", "10:00", "Tandarts", "0",
            "07-03-2004", "11:00", "11:30", "Kapper", "0"])
        planwacht = self.desk.start("Planwacht", faketime="2004-03-07 09:44:58", speed=SPEED,
                                    env={"FAKETIME_DONT_RESET": "1"})
        alarm = self.desk.wait_for_window(name="Belmelder", timeout=60)
        wait_until(lambda: self.desk.read_lines(APPOINTMENTS)[6] == "1",
                   message="the appointment marked reported")
        self.snooze(alarm)
        # The same record, due again at 09:55: the list shows it once.
        moved = ["07-03-2004", "09:55", "10:00", "Tandarts", "0"]
        self.assertEqual(self.desk.read_lines(APPOINTMENTS),
                         ["107", "192", *moved, "07-03-2004", "11:00", "11:30", "Kapper", "0"])

        wait_until(lambda: len(self.alarms()) == 2, timeout=120,
                   message="Planwacht to give the snoozed alarm")
        moment, entries = self.alarms()[1]
        self.assertRegex(moment, r"^07-03-2004 09:55:0\d$")
        self.assertEqual(entries, moved[:4])
        wait_until(lambda: self.desk.read_lines(APPOINTMENTS)[6] == "1",
                   message="the moved alarm marked reported")
        self.assertEqual(len(self.desk.read_lines(APPOINTMENTS)), 12)
        self.assertTrue(planwacht.running, planwacht.output())

    def test_an_alarm_at_2355_snoozed_for_ten_minutes_comes_again_at_0005_once(self):
        self.desk.write_lines(APPOINTMENTS, [
            "107", "192", "07-03-2004", "23:55", "23:58", "Nachttrein halen", "0"])
        # Every program Planwacht starts goes on with its clock instead of starting it anew, so
        # Belmelder snoozes by the same time Planwacht gives the alarms by.
        planwacht = self.desk.start("Planwacht", faketime="2004-03-07 23:54:58", speed=SPEED,
                                    env={"FAKETIME_DONT_RESET": "1"})
        alarm = self.desk.wait_for_window(name="Belmelder", timeout=60)
        wait_until(lambda: not self.desk.path(HAND_OFF).exists(),
                   message="Belmelder to take the hand-off file")
        self.assertEqual(alarm.copy("ctrl+c"), "Nachttrein halen")
        self.screenshot("sluimer-eerste-alarm")

        self.snooze(alarm)
        # Across midnight: a record of its own, at the new alarm's date and time.
        snoozed = ["08-03-2004", "00:05", "00:05", "Nachttrein halen", "0"]
        self.assertEqual(self.desk.read_lines(APPOINTMENTS),
                         ["107", "192", "07-03-2004", "23:55", "23:58", "Nachttrein halen", "1"]
                         + snoozed)
        self.assertEqual([moment[:16] for moment, _ in self.alarms()], ["07-03-2004 23:55"])

        # Planwacht sees the new record by itself and gives it at its minute: 00:05 of the next
        # day, sixty seconds from now at this speed.
        wait_until(lambda: len(self.alarms()) == 2, timeout=120,
                   message="Planwacht to give the snoozed alarm")
        moment, entries = self.alarms()[1]
        self.assertRegex(moment, r"^08-03-2004 00:05:0\d$")
        self.assertEqual(entries, snoozed[:4])
        again = self.desk.wait_for_window(name="Belmelder", timeout=60)
        self.assertEqual(again.copy("ctrl+c"), "Nachttrein halen")
        self.screenshot("sluimer-tweede-alarm")
        wait_until(lambda: self.desk.read_lines(APPOINTMENTS)[11] == "1",
                   message="the snoozed appointment marked reported")

        # Exactly once: two more minutes pass without another alarm.
        time.sleep(2 * 60 / SPEED + 1)
        self.assertEqual(len(self.alarms()), 2, self.alarms())
        self.assertEqual(len(self.desk.read_lines(APPOINTMENTS)), 12)
        self.assertTrue(planwacht.running, planwacht.output())


if __name__ == "__main__":
    harness.main()
