"""One Planwacht per data folder: a second start (autostart beside a click in the menu) shows the
running Planwacht's window and ends, also when that window is hidden in the tray; a Planwacht that
was killed does not block the next start; the forms without a window keep working beside it; two
folders each run their own.

Run: python3 instance_e2e.py --bin BUILD/bin [InstanceTest.test_name]
"""

import os
import shutil
import signal
import unittest

import harness
from harness import Desktop, wait_until
from test_planwacht import STAND_IN


class InstanceTest(unittest.TestCase):
    def setUp(self):
        self.desk = self.enterContext(Desktop(harness.bin_dir()))
        self.desk.install("Planwacht")
        self.desk.write_bytes("Belmelder", STAND_IN.encode()).chmod(0o755)

    def main_windows(self):
        return [w for w in self.desk.windows(name="Planwacht")
                if w.geometry().width > 100 and w.is_viewable()]

    def planwachts(self):
        """The Planwacht processes on this desktop."""
        return [p for p in self.desk._programs if p.name == "Planwacht" and p.running]

    def test_a_second_start_shows_the_first_one_and_ends(self):
        first = self.desk.start("Planwacht", "/m")
        wait_until(lambda: self.desk.path("Planwacht.dat").exists(), message="the first start")
        wait_until(lambda: first.running and not self.main_windows() and
                   self.desk.path("Planwacht_Herhaald.dat").exists(), message="hidden in the tray")
        second = self.desk.start("Planwacht")
        self.assertEqual(second.wait(15), 0, second.output())
        # The hidden window comes to the front; there is still one Planwacht.
        wait_until(lambda: len(self.main_windows()) == 1, message="the first window shown")
        self.assertTrue(first.running, first.output())
        self.assertEqual(len(self.planwachts()), 1)

        # A start while the window is on the screen ends too and leaves one window.
        third = self.desk.start("Planwacht")
        self.assertEqual(third.wait(15), 0, third.output())
        self.assertEqual(len(self.main_windows()), 1)

        # The forms without a window work beside it and change nothing of its run.
        export = self.desk.run([str(self.desk.path("Planwacht")), "--exporteer",
                                str(self.desk.path("uit.ics"))])
        self.assertIn("uit.ics", export)
        self.assertTrue(first.running)

    def test_a_killed_planwacht_does_not_block_the_next_start(self):
        first = self.desk.start("Planwacht")
        wait_until(lambda: self.main_windows(), message="the first window")
        os.kill(first.pid, signal.SIGKILL)
        first.wait(10)
        wait_until(lambda: not self.main_windows(), message="the killed window gone")
        second = self.desk.start("Planwacht")
        wait_until(lambda: self.main_windows(), message="a new Planwacht's window")
        self.assertTrue(second.running, second.output())

    def test_two_data_folders_each_run_their_own(self):
        first = self.desk.start("Planwacht")
        wait_until(lambda: self.main_windows(), message="the first window")
        other = self.desk.root_dir / "andere-map"
        other.mkdir()
        shutil.copy2(self.desk.path("Planwacht"), other / "Planwacht")
        shutil.copy2(self.desk.path("Belmelder"), other / "Belmelder")
        second = self.desk.start_command([str(other / "Planwacht")], name="Planwacht", cwd=other)
        wait_until(lambda: len(self.main_windows()) == 2, message="a window for each folder")
        self.assertTrue(first.running and second.running, second.output())
        self.assertTrue((other / "Planwacht.dat").exists())


if __name__ == "__main__":
    harness.main()
