"""Two alarm checks milliseconds apart, with a slow Belmelder: an appointment written from
outside just before the minute tick makes Planwacht check once for it (after loading the outside
change) and once at the tick. The second check's entry is added to the waiting hand-off file,
and every entry is shown exactly once, by one alarm window.

Run: python3 handoff_e2e.py --bin BUILD/bin [TwoChecksTest.test_name]
"""

import datetime as dt
import math
import os
import shutil
import time
import unittest

import harness
from harness import Desktop, wait_until

APPOINTMENTS = "Planwacht.dat"
HAND_OFF = "~Afspraken.tmp"
BOX_TITLE = "Planwacht - Belmelder"
POSITION = ["107", "192"]
# One appointment due at each of the first minutes; the test uses the first tick it can reach.
DUE = [["07-03-2004", f"09:{45 + m}", "10:00", f"Om 09:{45 + m}", "0"] for m in range(3)]
FIRST_TICK = dt.datetime(2004, 3, 7, 9, 45, 1, tzinfo=dt.timezone.utc).timestamp()

# The real Belmelder, started a second late as on a busy desktop; the real moment of each start
# is kept (the clock of a program under libfaketime says nothing here).
SLOW_BELMELDER = """#!/bin/sh
env -u LD_PRELOAD -u FAKETIME date +%s.%N >> belmelder-starts.txt
env -u LD_PRELOAD -u FAKETIME sleep 1
exec "$(dirname "$0")/Belmelder-echt" "$@"
"""


class TwoChecksTest(unittest.TestCase):
    def setUp(self):
        self.desk = self.enterContext(Desktop(harness.bin_dir()))
        self.desk.install("Planwacht")
        shutil.copy2(self.desk.bin_dir / "Belmelder", self.desk.path("Belmelder-echt"))
        self.desk.write_bytes("Belmelder", SLOW_BELMELDER.encode()).chmod(0o755)

    def starts(self):
        path = self.desk.path("belmelder-starts.txt")
        return [float(t) for t in path.read_text().split()] if path.exists() else []

    def listed(self, window):
        """Every entry of an alarm window, read by copying each in turn as a person could."""
        texts = [window.copy("ctrl+c")]
        while len(texts) < 10:
            text = window.copy("Down", "ctrl+c")
            if text == texts[-1]:
                break
            texts.append(text)
        return texts

    def test_two_checks_milliseconds_apart_with_a_slow_belmelder_show_every_entry_once(self):
        desk = self.desk
        desk.write_lines(APPOINTMENTS, POSITION + [line for r in DUE for line in r])
        # Planwacht's clock runs a whole number of seconds from the real one, so its minute tick
        # (second 1 of the minute) falls at a known real moment.
        first_tick = math.ceil(time.time()) + 6
        program = desk.start("Planwacht", offset=int(FIRST_TICK - first_tick),
                             env={"TZ": "UTC"})
        desk.wait_for_window(name="Planwacht", pid=program.pid,
                             accept=lambda w: w.geometry().width > 100)
        # Just before a tick, an editor puts a file in place that adds an appointment that is
        # past due: Planwacht loads it and reports it at once, and the tick follows. Should this
        # machine be too slow to load it before the tick, the tick finds both in one check:
        # then the next minute tries again.
        added = []
        apart = None
        minute = max(0, math.ceil((time.time() + 1.0 - first_tick) / 60))
        while apart is None and minute < len(DUE):
            tick = first_tick + 60 * minute
            added.append(f"Kapper {minute}")
            lines = desk.read_lines(APPOINTMENTS) + ["07-03-2004", "09:30", "09:40", added[-1], "0"]
            time.sleep(max(0.0, tick - 0.05 - time.time()))
            desk.write_lines(APPOINTMENTS + ".nieuw", lines)
            os.rename(desk.path(APPOINTMENTS + ".nieuw"), desk.path(APPOINTMENTS))
            written = time.time()
            time.sleep(max(0.0, tick + 2.0 - time.time()))
            starts = [t for t in self.starts() if t > tick - 0.5]
            print(f"minute {minute}: outside write {(written - tick) * 1000:+.0f} ms from the tick,"
                  f" Belmelders started at {[round((t - tick) * 1000) for t in starts]} ms")
            if len(starts) == 2:
                apart = abs(starts[1] - starts[0])
            minute += 1
        self.assertIsNotNone(apart, "no two checks apart: the outside change came too late")
        self.assertLess(apart, 0.5, f"the checks came {apart * 1000:.0f} ms apart")

        # Each Belmelder either shows an alarm window or, finding the file taken, says so.
        def outcomes():
            alarms = desk.windows(name="Belmelder")
            boxes = desk.windows(name=BOX_TITLE)
            return (alarms, boxes) if len(alarms) + len(boxes) >= len(self.starts()) else None
        alarms, boxes = wait_until(outcomes, message="every Belmelder to show something")
        shown = [text for window in alarms for text in self.listed(window)]
        expected = added + [r[3] for r in DUE[:minute]]
        self.assertEqual(sorted(shown), sorted(expected),
                         f"{len(alarms)} alarm windows, {len(boxes)} 'Geen afspraken' boxes")
        self.assertFalse(desk.path(HAND_OFF).exists())
        stored = desk.read_lines(APPOINTMENTS)
        flags = {stored[i + 3]: stored[i + 4] for i in range(2, len(stored) - 4, 5)}
        for description in expected:
            self.assertEqual(flags[description], "1", description)
        self.assertTrue(program.running, program.output())


if __name__ == "__main__":
    harness.main()
