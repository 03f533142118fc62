"""Every alarm once, whatever the clock does: Planwacht as a whole program while the computer
sleeps and wakes (with and without a login manager on the system bus), while summer time starts
and ends, and when it was not running for a while.

The clock is libfaketime's. For a sleep it is read from a file that the test changes while the
program stands still (SIGSTOP), with the monotonic clock left real, so that as in a real sleep
only the wall clock jumps; across summer time it runs sixty times as fast, timers included.

Run: python3 clock_e2e.py --bin BUILD/bin [ClockTest.test_name]
"""

import re
import sys
import time
import unittest
from datetime import datetime

sys.dont_write_bytecode = True  # no cache folder beside the sources
import harness  # noqa: E402
from harness import Desktop, wait_until  # noqa: E402
from sleepclock import AMSTERDAM, FileClock, SystemBus, stopped  # noqa: E402

APPOINTMENTS = "Planwacht.dat"
RECURRING = "Planwacht_Herhaald.dat"
SETTINGS = "Planwacht.ini"
SPEED = 60

# Stands in for Belmelder: takes each hand-off file as it is given, with the moment on the
# faked clock it inherits from Planwacht (local, and in UTC to tell the two 02:30s of the end
# of summer time apart).
STAND_IN = """#!/bin/sh
n=$(ls handoff-*.txt 2>/dev/null | wc -l)
date '+%d-%m-%Y %H:%M:%S %Z' > "moment-$n.part"
mv "$PWD/~Afspraken.tmp" "handoff-$n.txt"
mv "moment-$n.part" "moment-$n.txt"
"""

MEDICIJNEN = ["07:35", "07:30", "0", "Medicijnen"]


def at(*parts):
    return datetime(*parts, tzinfo=AMSTERDAM)


class ClockTest(unittest.TestCase):
    def setUp(self):
        self.desk = self.enterContext(Desktop(harness.bin_dir()))
        self.desk.install("Planwacht")
        self.desk.write_bytes("Belmelder", STAND_IN.encode()).chmod(0o755)
        # No system bus unless a test brings its own: Planwacht works without one.
        self.no_bus = {"DBUS_SYSTEM_BUS_ADDRESS": f"unix:path={self.desk.root_dir / 'no-bus'}"}

    def start(self, environment):
        program = self.desk.start("Planwacht", env=environment)
        # The first check runs as the window comes up.
        self.desk.wait_for_window(name="Planwacht", pid=program.pid,
                                  accept=lambda w: w.geometry().width > 100)
        return program

    def alarms(self):
        """Each alarm Planwacht gave: the moment on its clock and the hand-off's lines."""
        found = []
        while self.desk.path(f"moment-{len(found)}.txt").exists():
            n = len(found)
            found.append((self.desk.path(f"moment-{n}.txt").read_text().strip(),
                          self.desk.read_lines(f"handoff-{n}.txt")))
        return found

    def wait_for_alarms(self, count, timeout=90):
        wait_until(lambda: len(self.alarms()) >= count, timeout=timeout,
                   message=f"{count} alarm(s)")
        return self.alarms()

    def test_asleep_from_0700_to_0900_the_passed_over_alarms_come_at_once_on_waking(self):
        """The 07:30 recurring alarm and the 08:00 appointment both come on waking, in one alarm
        window, in the minute of waking (the login manager's signal, not the next tick), and
        the next tick gives nothing again."""
        desk = self.desk
        desk.write_lines(RECURRING, MEDICIJNEN)
        desk.write_lines(APPOINTMENTS, ["107", "192", "05-03-2027", "08:00", "08:30",
                                        "Tandarts", "0"])
        clock = FileClock(desk.root_dir, at(2027, 3, 5, 6, 59, 2))
        bus = SystemBus(desk)
        self.addCleanup(bus.close)
        planwacht = self.start({**clock.environment(), **bus.environment()})
        # Its next tick is aimed at 07:00:01, most of a minute of real time away.
        bus.sleep()
        with stopped(planwacht.pid):
            clock.set(at(2027, 3, 5, 9, 0, 45))
        bus.wake()
        (moment, entries), = self.wait_for_alarms(1)
        self.assertEqual(entries, ["n.v.t.", "07:30", "07:35", "Medicijnen",
                                   "05-03-2027", "08:00", "08:30", "Tandarts"])
        self.assertRegex(moment, r"^05-03-2027 09:00:\d\d CET$")
        # The tick at 09:01:01 looks again: nothing more.
        wait_until(lambda: clock.now() > at(2027, 3, 5, 9, 1, 4), timeout=30)
        wait_until(lambda: desk.read_lines(APPOINTMENTS)[6] == "1",
                   message="the appointment marked reported")
        self.assertEqual(len(self.alarms()), 1, self.alarms())
        self.assertTrue(planwacht.running, planwacht.output())

    def test_without_a_system_bus_the_first_tick_after_waking_makes_up_for_the_sleep(self):
        desk = self.desk
        desk.write_lines(RECURRING, MEDICIJNEN)
        clock = FileClock(desk.root_dir, at(2027, 3, 5, 6, 59, 50))
        planwacht = self.start({**clock.environment(), **self.no_bus})
        with stopped(planwacht.pid):
            clock.set(at(2027, 3, 5, 9, 0, 20))
        (moment, entries), = self.wait_for_alarms(1)
        self.assertEqual(entries, ["n.v.t.", "07:30", "07:35", "Medicijnen"])
        self.assertRegex(moment, r"^05-03-2027 09:0[01]:\d\d CET$")
        self.assertTrue(planwacht.running, planwacht.output())

    def test_switched_on_at_0735_the_0730_alarm_still_comes_once(self):
        desk = self.desk
        desk.write_lines(RECURRING, MEDICIJNEN)
        clock = FileClock(desk.root_dir, at(2027, 3, 4, 22, 15, 10))
        evening = self.start({**clock.environment(), **self.no_bus})
        wait_until(lambda: desk.path(SETTINGS).exists(), message="the minute to be kept")
        self.assertIn("LastCheck=2027-03-04T22:15", desk.path(SETTINGS).read_text())
        evening.stop()

        clock.set(at(2027, 3, 5, 7, 35, 10))
        morning = self.start({**clock.environment(), **self.no_bus})
        (moment, entries), = self.wait_for_alarms(1)
        self.assertEqual(entries, ["n.v.t.", "07:30", "07:35", "Medicijnen"])
        self.assertTrue(moment.startswith("05-03-2027 07:35:"), moment)
        wait_until(lambda: "LastCheck=2027-03-05T07:35" in desk.path(SETTINGS).read_text(),
                   message="the alarm's minute to be kept")
        morning.stop()

        # Started again five minutes later: the alarm was given; only what is new comes.
        desk.write_lines(APPOINTMENTS, ["107", "192", "05-03-2027", "07:40", "08:00", "Bus",
                                        "0"])
        clock.set(at(2027, 3, 5, 7, 40, 10))
        self.start({**clock.environment(), **self.no_bus})
        alarms = self.wait_for_alarms(2)
        self.assertEqual(alarms[1][1], ["05-03-2027", "07:40", "08:00", "Bus"])

    def sixty_times_fast(self, start, until, recurring):
        """Planwacht from `start` (a local time text) at sixty times the speed until its clock
        reads `until` (a datetime): the alarms it gave, as "HH:MM TZ description"."""
        self.desk.write_lines(RECURRING, recurring)
        # Belmelder's stand-in goes on with Planwacht's clock instead of starting it anew.
        planwacht = self.desk.start("Planwacht", faketime=start, speed=SPEED,
                                    env={"FAKETIME_DONT_RESET": "1", "TZ": "Europe/Amsterdam",
                                         **self.no_bus})
        begun = time.monotonic()
        first = datetime.strptime(start, "%Y-%m-%d %H:%M:%S").replace(tzinfo=AMSTERDAM)
        # Apart on the time line, not on the wall clock, which goes back an hour in October.
        real_seconds = (until.timestamp() - first.timestamp()) / SPEED
        time.sleep(max(0.0, begun + real_seconds - time.monotonic()))
        self.assertTrue(planwacht.running, planwacht.output())
        planwacht.stop()
        given = []
        for moment, entries in self.alarms():
            match = re.match(r"^\d\d-\d\d-\d{4} (\d\d:\d\d):\d\d (\w+)$", moment)
            self.assertTrue(match, moment)
            given += [f"{match[1]} {match[2]} {d}" for d in entries[3::4]]
        return given

    def test_sixty_times_fast_summer_time_starts_the_skipped_alarm_comes_at_0300(self):
        given = self.sixty_times_fast(
            "2027-03-28 01:50:00", at(2027, 3, 28, 3, 12, 30),
            ["01:55", "01:55", "0", "Vijf voor twee", "02:30", "02:30", "0", "Half drie",
             "03:00", "03:00", "9", "Drie uur", "03:10", "03:10", "0", "Tien over drie"])
        self.assertEqual(given, ["01:55 CET Vijf voor twee", "03:00 CEST Half drie",
                                 "03:00 CEST Drie uur", "03:10 CEST Tien over drie"])

    def test_sixty_times_fast_summer_time_ends_the_repeated_hour_gives_each_alarm_once(self):
        given = self.sixty_times_fast(
            "2027-10-31 01:50:00", datetime(2027, 10, 31, 3, 7, 30, tzinfo=AMSTERDAM),
            ["02:30", "02:30", "0", "Half drie", "02:45", "02:45", "9", "Kwart voor drie",
             "03:05", "03:05", "0", "Vijf over drie"])
        self.assertEqual(given, ["02:30 CEST Half drie", "02:45 CEST Kwart voor drie",
                                 "03:05 CET Vijf over drie"])

if __name__ == "__main__":
    harness.main()
