"""Planwacht in a Wayland session: weston (headless back end, desktop shell, no system tray) with
XWayland. Planwacht and Belmelder go to XWayland by themselves, stand where they should, and
an alarm comes up on top.

What is looked at is what the compositor shows (its scene graph and its screenshots), not what
XWayland's X coordinates say. The headless back end has no keyboard or pointer, so nothing here
types, clicks or looks at the keyboard focus; see harness.WestonDesktop.

Run: python3 wayland_e2e.py --bin BUILD/bin [WaylandTest.test_name]
Set E2E_SCREENSHOTS to a folder to keep the compositor's screenshots.
"""

import os
import subprocess
import time
import unittest
from pathlib import Path

import harness
from harness import Rect, WestonDesktop, wait_until

APPOINTMENTS = "Planwacht.dat"
HAND_OFF = "~Afspraken.tmp"


def differing_pixels(first: Path, second: str) -> int:
    result = subprocess.run(["/usr/bin/compare", "-metric", "AE", str(first), second, "null:"],
                            capture_output=True, text=True)
    return int(float(result.stderr.split()[0]))


class WaylandTest(unittest.TestCase):
    def setUp(self):
        self.desk = self.enterContext(WestonDesktop(harness.bin_dir()))
        # Without its alarm program Planwacht warns before its window shows.
        self.desk.install("Planwacht", "Belmelder")

    def screenshot(self, name):
        folder = os.environ.get("E2E_SCREENSHOTS")
        path = Path(folder) if folder else self.desk.root_dir
        return self.desk.screenshot(path / f"{name}.png")

    def main_window(self, program):
        # An X window: the program chose XWayland itself, since a Wayland window is not there.
        return self.desk.wait_for_window(name="Planwacht", pid=program.pid,
                                         accept=lambda w: w.geometry().width > 100)

    def view(self, title):
        return next((v for v in self.desk.views() if v.title == title), None)

    def shown_at(self, title, window) -> Rect:
        """Where the compositor draws the window's own contents: its view less the frame's
        shadow, which lies evenly around a window without a title bar."""
        view = wait_until(lambda: self.view(title), message=f"{title} in the compositor")
        size = window.geometry()
        return Rect(view.rect.x + (view.rect.width - size.width) // 2,
                    view.rect.y + (view.rect.height - size.height) // 2, size.width, size.height)

    def test_planwacht_goes_to_xwayland_as_an_ordinary_window_without_a_tray(self):
        self.desk.write_lines(APPOINTMENTS, ["300", "200", "08-03-2099", "10:15", "10:30",
                                             "Tandarts", "0"])
        program = self.desk.start("Planwacht")
        window = self.main_window(program)
        # No tray here: the window is an ordinary one, which a task list shows and weston
        # draws (a tool window without an owner gets no place on weston's screen).
        types = window.property("_NET_WM_WINDOW_TYPE")
        self.assertIn("_NET_WM_WINDOW_TYPE_NORMAL", types)
        self.assertNotIn("_NET_WM_WINDOW_TYPE_UTILITY", types)
        self.assertNotIn("_NET_WM_STATE_SKIP_TASKBAR", window.wm_state())
        self.assertEqual(len(self.desk.windows(name="Planwacht")), 1, "no tray icon window")

        # The compositor's screen shows, pixel for pixel, what the window drew, where the
        # compositor says it is (once the window's first picture has reached it).
        own = self.desk.root_dir / "planwacht-window.png"

        def drawn_there():
            shown = self.shown_at("Planwacht", window)
            shot = self.screenshot("wayland-planwacht")
            self.desk.run(["/usr/bin/import", "-display", self.desk.display, "-window",
                           str(window.id), str(own)])
            crop = f"{shot}[{shown.width}x{shown.height}+{shown.x}+{shown.y}]"
            return differing_pixels(own, crop) == 0
        wait_until(drawn_there, timeout=10, interval=0.5,
                   message="the window's picture on the compositor's screen")
        self.assertEqual(self.desk.read_lines(APPOINTMENTS)[:2], ["300", "200"])
        self.assertTrue(program.running, program.output())

    # Weston's X window manager takes a window's place only from where the X window was made and
    # ignores later moves: Planwacht places its window, and gives it its kind, before it is
    # first shown.
    def test_planwacht_comes_up_at_its_stored_place(self):
        self.desk.write_lines(APPOINTMENTS, ["300", "200"])
        program = self.desk.start("Planwacht")
        window = self.main_window(program)
        # Top 300, Left 200: the window's own top left corner, on the screen as shown.
        wait_until(lambda: (lambda r: (r.x, r.y))(self.shown_at("Planwacht", window)) == (200, 300),
                   timeout=10, message="Planwacht at (200, 300) on the screen")

    def test_started_minimised_without_a_tray_the_window_stays_reachable(self):
        self.desk.write_lines(APPOINTMENTS, ["300", "200"])
        program = self.desk.start("Planwacht", "/m")
        window = self.main_window(program)
        # Planwacht minimises at once; hidden, it could not be found again without a tray.
        time.sleep(2)
        self.assertTrue(window.is_viewable())
        self.assertIn(window.property("WM_STATE").split("window state: ")[-1].split()[0],
                      ("Normal", "Iconic"))
        self.assertIsNotNone(self.view("Planwacht"), "the compositor keeps the window")
        self.assertTrue(program.running, program.output())

    def test_an_alarm_opens_belmelder_centred_on_top_of_planwacht(self):
        # Planwacht in the middle of the screen, where Belmelder comes (once it stands at its
        # stored place here).
        self.desk.write_lines(APPOINTMENTS, ["300", "330", "07-03-2004", "09:45", "10:00",
                                             "Tandarts", "0"])
        planwacht = self.desk.start("Planwacht", faketime="2004-03-07 09:44:58")
        self.main_window(planwacht)
        alarm = self.desk.wait_for_window(name="Belmelder")
        wait_until(lambda: not self.desk.path(HAND_OFF).exists(),
                   message="Belmelder to take the hand-off file")
        wait_until(lambda: self.desk.read_lines(APPOINTMENTS)[6] == "1",
                   message="the appointment marked reported")

        def windows_top_first():
            return [v.title for v in self.desk.views() if v.title]
        wait_until(lambda: windows_top_first() == ["Belmelder", "Planwacht"], timeout=10,
                   message=f"Belmelder above Planwacht: {windows_top_first()}")
        above = self.view("Belmelder").rect
        # Centred where Belmelder put itself, not where weston places a window of its own
        # accord; weston puts the frame's corner where the window asked for its own, so the
        # frame lies a border and a title bar off the exact centre.
        centre = (above.x + above.width / 2, above.y + above.height / 2)
        self.assertLessEqual(abs(centre[0] - 1024 / 2), 20, above)
        self.assertLessEqual(abs(centre[1] - 768 / 2), 20, above)
        self.screenshot("wayland-belmelder")
        self.assertTrue(planwacht.running, planwacht.output())


if __name__ == "__main__":
    harness.main()
