"""Planwacht killed at random moments while it saves a large appointments file: the file is
always a whole version, the one before the save or the one after, never a mix or empty.

Run: python3 test_reliability.py --bin BUILD/bin [KillTest.test_name]
"""

import datetime as dt
import os
import random
import signal
import time
import unittest

import harness
from harness import Desktop, wait_until

APPOINTMENTS = "Planwacht.dat"
RECORDS = 100_000
DUE = 600  # records 0..DUE-1 come due one a minute from 09:00; the others lie far ahead


def original():
    """A file in date and time order, as Planwacht writes it: a save keeps every record where
    it is."""
    lines = ["107", "192"]
    for i in range(RECORDS):
        if i < DUE:
            hour, minute = divmod(9 * 60 + i, 60)
            lines += ["07-03-2004", f"{hour:02d}:{minute:02d}", f"{hour:02d}:{minute:02d}",
                      f"Afspraak {i} ({'€' if i % 7 == 0 else 'é'})", "0"]
        else:
            day = dt.date(2031, 1, 1) + dt.timedelta(days=(i - DUE) // 100)
            lines += [day.strftime("%d-%m-%Y"), "10:00", "10:30", f"Later {i}", "0"]
    return lines


class KillTest(unittest.TestCase):
    def test_a_killed_save_leaves_the_old_or_the_new_file(self):
        rng = random.Random(12_345)
        expected = original()
        with Desktop(harness.bin_dir()) as desk:
            desk.install("Planwacht")
            desk.write_bytes("Belmelder", b"#!/bin/sh\n").chmod(0o755)
            desk.write_lines(APPOINTMENTS, expected)
            flagged_before = 0
            kills = 0
            for round_ in range(12):
                # Each round starts the clock later, so the first check marks and saves at once,
                # and then every tick (one a second at sixty times speed) saves again.
                start_minute = 2 + round_ * 5
                program = desk.start("Planwacht", faketime=f"2004-03-07 09:{start_minute:02d}:30",
                                     speed=60)
                wait_until(lambda: program.running and program.pid, message="Planwacht")
                time.sleep(rng.uniform(0.5, 3.0))
                if program.running:
                    os.kill(program.pid, signal.SIGKILL)
                    kills += 1
                program.wait(30)

                lines = desk.read_lines(APPOINTMENTS)
                self.assertEqual(len(lines), len(expected), f"round {round_}: not a whole file")
                flags = []
                for i in range(RECORDS):
                    first = 2 + 5 * i
                    self.assertEqual(lines[first:first + 4], expected[first:first + 4],
                                     f"round {round_}: record {i} damaged")
                    flags.append(lines[first + 4])
                self.assertEqual(lines[:2], expected[:2])
                # Appointments come due in file order, so a whole version marks a first run of
                # them and nothing after it.
                marked = flags.index("0") if "0" in flags else len(flags)
                self.assertTrue(all(f == "0" for f in flags[marked:]),
                                f"round {round_}: a mix of two versions")
                self.assertGreaterEqual(marked, flagged_before, f"round {round_}: marks lost")
                self.assertLessEqual(marked, DUE)
                flagged_before = marked
            leftovers = [name for name in os.listdir(desk.folder) if name.startswith(APPOINTMENTS + ".")]
            print(f"{kills} kills, {flagged_before} appointments marked, "
                  f"{len(leftovers)} unfinished temporary files left")
            self.assertGreater(kills, 6)
            self.assertGreater(flagged_before, 0)


if __name__ == "__main__":
    harness.main()
