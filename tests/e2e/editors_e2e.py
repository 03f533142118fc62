"""Planwacht's appointment editor as a whole program on a virtual desktop, from the keyboard.

Run: python3 editors_e2e.py --bin BUILD/bin [EditorsTest.test_name]
Set E2E_SCREENSHOTS to a folder to keep a screenshot of the entry dialog.
"""

import os
import signal
import unittest
from pathlib import Path

import harness
from harness import Desktop, wait_until

APPOINTMENTS = "Planwacht.dat"
POSITION = ["107", "192"]
EARLIER = ["07-03-2004", "11:00", "11:30", "Kapper", "0"]
LATER = ["09-03-2004", "08:00", "08:30", "Werk", "1"]

# Stands in for Belmelder, so that Planwacht has no reason to warn while the test types.
STAND_IN = "#!/bin/sh\nexit 0\n"


class EditorsTest(unittest.TestCase):
    def setUp(self):
        self.desk = self.enterContext(Desktop(harness.bin_dir()))
        self.desk.install("Planwacht")
        self.desk.write_bytes("Belmelder", STAND_IN.encode()).chmod(0o755)

    def screenshot(self, name):
        folder = os.environ.get("E2E_SCREENSHOTS")
        if folder:
            self.desk.screenshot(Path(folder) / f"editors-{name}.png")

    def test_ctrl_n_typed_appointment_is_stored_in_date_order_not_yet_reported(self):
        self.desk.write_lines(APPOINTMENTS, POSITION + EARLIER + LATER)
        program = self.desk.start("Planwacht", faketime="2004-03-07 09:44:58")
        # The tray icon carries the same name; the main window is the wide one.
        window = self.desk.wait_for_window(name="Planwacht", pid=program.pid,
                                           accept=lambda w: w.geometry().width > 100)
        window.focus()
        self.desk.key("ctrl+n")

        dialog = self.desk.wait_for_window(name="Afspraak invoeren", pid=program.pid)
        screen = self.desk.screen_rect()
        frame = dialog.frame_geometry()
        self.assertTrue(screen.contains(frame), frame)
        # Centred on the screen (the window manager's title bar may push it down a little).
        self.assertLess(abs(frame.center[0] - screen.center[0]), 3, frame)
        self.assertLess(abs(frame.center[1] - screen.center[1]), 30, frame)

        # The focus is in the date field: date, Tab, time, Tab, alarm time, Tab, description.
        dialog.focus()
        self.desk.type("08032004")
        self.desk.key("Tab")
        self.desk.type("1000")
        self.desk.key("Tab")
        self.desk.type("0945")
        self.desk.key("Tab")
        self.desk.type("Tandarts")
        self.screenshot("afspraak-invoeren")
        self.desk.key("Return")
        dialog.wait_gone()

        expected = POSITION + EARLIER + ["08-03-2004", "09:45", "10:00", "Tandarts", "0"] + LATER
        wait_until(lambda: self.desk.read_lines(APPOINTMENTS) == expected,
                   message="Planwacht.dat to hold the new appointment in date order")
        self.assertTrue(program.running, program.output())

    def test_keys_typed_before_the_entry_dialog_has_the_keyboard_reach_it(self):
        """A quick typist's Ctrl+N and the appointment after it: the keys come while the
        dialog is up but the window manager has not yet given it the keyboard (here: held still
        until all are typed), and none is lost."""
        self.desk.write_lines(APPOINTMENTS, POSITION + EARLIER + LATER)
        program = self.desk.start("Planwacht", faketime="2004-03-07 09:44:58")
        window = self.desk.wait_for_window(name="Planwacht", pid=program.pid,
                                           accept=lambda w: w.geometry().width > 100)
        window.focus()
        window_manager = self.desk.window_manager.pid
        os.kill(window_manager, signal.SIGSTOP)
        try:
            self.desk.key("ctrl+n")
            # Planwacht shows the dialog; the window manager has yet to map it and focus it.
            wait_until(lambda: self.desk.run(["xdotool", "search", "--name",
                                              "^Afspraak invoeren$"], check=False).strip(),
                       message="the entry dialog's window")
            for keys in ("08032004", "Tab", "1000", "Tab", "0945", "Tab", "Tandarts", "Return"):
                if keys in ("Tab", "Return"):
                    self.desk.key(keys, delay_ms=10)
                else:
                    self.desk.type(keys, delay_ms=10)
        finally:
            os.kill(window_manager, signal.SIGCONT)

        expected = POSITION + EARLIER + ["08-03-2004", "09:45", "10:00", "Tandarts", "0"] + LATER
        wait_until(lambda: self.desk.read_lines(APPOINTMENTS) == expected,
                   message="Planwacht.dat to hold the appointment typed ahead")
        self.assertTrue(program.running, program.output())

if __name__ == "__main__":
    harness.main()
