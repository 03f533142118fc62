"""Belmelder as a whole program on a virtual desktop: what it shows, where, and what closes it.

Run: python3 test_belmelder.py --bin BUILD/bin [BelmelderTest.test_name]
Set E2E_SCREENSHOTS to a folder to keep a screenshot of each alarm window.
"""

import os
import sys
import time
import unittest
from pathlib import Path

sys.dont_write_bytecode = True  # no cache folder beside the sources
import harness  # noqa: E402
from harness import Desktop, wait_until  # noqa: E402

HAND_OFF = "~Afspraken.tmp"
TITLE = "Planwacht - Belmelder"
ENTRIES = [
    "07-03-2004", "09:45", "10:00", "Tandarts",
    "n.v.t.", "09:44", "09:50", "Medicijnen innemen",
    "07-03", "n.v.t.", "n.v.t.", "Verjaardag Marieke",
]


class BelmelderTest(unittest.TestCase):
    def setUp(self):
        self.desk = self.enterContext(Desktop(harness.bin_dir()))
        self.desk.install("Belmelder")

    def start_alarm(self, lines):
        """Writes the hand-off file, starts Belmelder as the alarm check does and returns the
        process and its window once the file has been taken."""
        self.desk.write_lines(HAND_OFF, lines)
        program = self.desk.start("Belmelder", faketime="2004-03-07 09:44:58")
        window = self.desk.wait_for_window(name="Belmelder", pid=program.pid)
        wait_until(lambda: not self.desk.path(HAND_OFF).exists(),
                   message="Belmelder to remove the hand-off file")
        return program, window

    def listed(self, window, count):
        """The list's entries, read by copying each in turn, as a person could."""
        texts = [window.copy("ctrl+c")]
        for _ in range(count - 1):
            texts.append(window.copy("Down", "ctrl+c"))
        return texts

    def close_with(self, program, window, key):
        """Presses the key until Belmelder ends: it takes Enter and Esc only once it has held
        the keyboard for a moment."""
        window.focus()
        deadline = time.monotonic() + 30
        while program.running and time.monotonic() < deadline:
            self.desk.key(key)
            try:
                program.wait(0.5)
            except harness.HarnessError:
                pass
        self.assertEqual(program.wait(5), 0, program.output())

    def screenshot(self, name):
        folder = os.environ.get("E2E_SCREENSHOTS")
        if folder:
            self.desk.screenshot(Path(folder) / f"{name}.png")

    def test_lists_the_entries_on_top_centred_and_esc_ends_it(self):
        logo = self.desk.start_command(["xlogo", "-geometry", "500x400+262+150"])
        logo_window = self.desk.wait_for_window(wm_class="xlogo", pid=None)
        program, window = self.start_alarm(ENTRIES + ["a line after the last record"])

        self.assertIn("_NET_WM_STATE_ABOVE", window.wm_state())
        area = self.desk.work_area()
        wait_until(lambda: all(abs(a - b) <= 1 for a, b in
                               zip(window.frame_geometry().center, area.center)),
                   message=f"the window centred in {area}: {window.frame_geometry()}")
        self.assertTrue(self.desk.screen_rect().contains(window.frame_geometry()))

        # Another window brought forward stays beneath the alarm.
        logo_window.activate()
        stack = self.desk.stacking()
        self.assertGreater(stack.index(window.id), stack.index(logo_window.id), stack)
        self.screenshot("belmelder-over-xlogo")

        self.assertEqual(self.listed(window, 3),
                         ["Tandarts", "Medicijnen innemen", "Verjaardag Marieke"])
        self.assertEqual(window.copy("Down", "ctrl+c"), "Verjaardag Marieke",
                         "the line after the last record is no entry")
        self.close_with(program, window, "Escape")
        self.assertFalse(window.is_viewable())
        self.assertTrue(logo.running)

    def test_after_the_manuals_snooze_keys_enter_closes_at_once(self):
        # Alt+T, an arrow key and Alt+S, as the manual has it, once the alarm has held the
        # keyboard for its second; then Enter, right after those keys, ends it. The appointment
        # is in Planwacht's file, marked given, so the snooze moves its own alarm without a word.
        self.desk.write_lines("Planwacht.dat", ["107", "192", *ENTRIES[:4], "1"])
        program, window = self.start_alarm(ENTRIES)
        window.focus()
        time.sleep(1.5)
        window.key("alt+t", "Down", "alt+s", "Return")
        self.assertEqual(program.wait(5), 0, program.output())
        put_off = self.desk.read_lines("Planwacht.dat")
        # Its alarm put off by a quarter of an hour from the moment of the snooze (09:44:59 or a
        # second later on the program's clock), in its own record.
        self.assertEqual(put_off[:3] + put_off[4:], ["107", "192", "07-03-2004", "10:00",
                                                     "Tandarts", "0"])
        self.assertIn(put_off[3], ("09:59", "10:00"))

    def test_without_a_file_it_says_geen_afspraken_and_ends_after_enter(self):
        program = self.desk.start("Belmelder")
        # The box's text cannot be read from outside here; the widget tests check it.
        box = self.desk.wait_for_window(name=TITLE, pid=program.pid)
        self.screenshot("geen-afspraken")
        self.assertEqual(self.desk.windows(name="Belmelder", pid=program.pid), [],
                         "no empty alarm window behind the message")
        box.key("Return")
        self.assertEqual(program.wait(), 0, program.output())
        self.assertFalse(self.desk.path(HAND_OFF).exists())

    def test_an_enter_typed_as_the_window_appears_does_not_close_it(self):
        self.desk.write_lines(HAND_OFF, ENTRIES)
        program = self.desk.start("Belmelder")
        window = self.desk.wait_for_window(name="Belmelder", pid=program.pid)
        # Someone typing along: Enter into whatever holds the keyboard, and again once the
        # alarm holds it.
        self.desk.key("Return")
        window.focus()
        self.desk.key("Return", "KP_Enter", "Escape")
        typed_after = time.monotonic() - window.mapped_at
        # Belmelder answers the copy only after it has handled the keys before it.
        self.assertEqual(window.copy("ctrl+c"), "Tandarts")
        self.assertTrue(program.running, program.output())
        self.assertTrue(window.is_viewable())
        if typed_after > 0.9:
            self.skipTest(f"the keys came {typed_after:.1f} s after the window: too late to "
                          "show anything on this machine")
        self.close_with(program, window, "Return")

    def test_each_alarm_window_lists_its_own_entries(self):
        first, first_window = self.start_alarm(["07-03-2004", "09:45", "10:00", "Eerste alarm"])
        second, second_window = self.start_alarm(
            ["07-03-2004", "09:46", "10:30", "Tweede alarm",
             "07-03-2004", "09:46", "11:00", "Derde alarm"])
        self.assertNotEqual(first_window.id, second_window.id)
        self.screenshot("two-alarms")

        self.assertEqual(self.listed(first_window, 1), ["Eerste alarm"])
        self.assertEqual(self.listed(second_window, 2), ["Tweede alarm", "Derde alarm"])
        self.close_with(second, second_window, "Escape")
        self.assertTrue(first.running, "closing one alarm leaves the other")
        self.assertEqual(self.listed(first_window, 1), ["Eerste alarm"])
        self.close_with(first, first_window, "Escape")


if __name__ == "__main__":
    harness.main()
