"""PlanwachtBackup as a whole program on a virtual desktop, worked from the keyboard only.

Run: python3 backup_e2e.py --bin BUILD/bin [BackupTest.test_name]
Set E2E_SCREENSHOTS to a folder to keep screenshots of the window and the edit dialog.
"""

import os
import unittest
from pathlib import Path

import harness
from harness import Desktop, wait_until

HEADER = "[Korvelstade PlanwachtBackup-bestand]"
POSITION = ["107", "192"]
RECORDS = [
    "24-12-2001", "19:30", "20:00", "Kerstdiner bij oma", "0",
    "05-01-2002", "08:45", "09:00", "Tandarts", "1",
    "31-12-2001", "23:00", "23:30", "Oliebollen bakken met Anneké", "0",
]


class BackupTest(unittest.TestCase):
    def setUp(self):
        self.desk = self.enterContext(Desktop(harness.bin_dir()))
        self.desk.install("PlanwachtBackup")

    def screenshot(self, name):
        folder = os.environ.get("E2E_SCREENSHOTS")
        if folder:
            self.desk.screenshot(Path(folder) / f"backup-{name}.png")

    def test_new_backup_with_ctrl_n_takes_every_record_by_keyboard(self):
        self.desk.write_lines("Planwacht.dat", POSITION + RECORDS)
        program = self.desk.start("PlanwachtBackup")
        window = self.desk.wait_for_window(name="PlanwachtBackup", pid=program.pid)
        window.focus()

        # Started in the program folder, the source pane opens Planwacht.dat and the focus is
        # in the first folder list, where Ctrl+N asks for the new file's name.
        self.desk.key("ctrl+n")
        prompt = self.desk.wait_for_window(name="Nieuw bestand", pid=program.pid)
        prompt.focus()
        self.desk.type("test")
        self.desk.key("Return")
        prompt.wait_gone()
        wait_until(lambda: self.desk.path("test.bak").exists(), message="test.bak to be made")
        self.assertEqual(self.desk.read_lines("test.bak"), [HEADER])

        # From the folder list past the drive list into the source list, then everything across.
        window.focus()
        self.desk.key("Tab", "Tab", "ctrl+alt+Return")
        wait_until(lambda: self.desk.read_lines("test.bak") == [HEADER] + RECORDS,
                   message="test.bak to hold the header and every record")
        self.assertEqual(self.desk.read_lines("Planwacht.dat"), POSITION + RECORDS)
        self.screenshot("both-panes")

        # Alt+Enter edits the selected source item; Esc leaves it unchanged.
        self.desk.key("alt+Return")
        dialog = self.desk.wait_for_window(name="Afspraak wijzigen", pid=program.pid)
        self.screenshot("edit-dialog")
        dialog.focus()
        self.desk.key("Escape")
        dialog.wait_gone()

        window.focus()
        self.desk.key("Escape")
        self.assertEqual(program.wait(), 0, program.output())
        self.assertEqual(self.desk.read_lines("Planwacht.dat"), POSITION + RECORDS)
        self.assertEqual(self.desk.read_lines("test.bak"), [HEADER] + RECORDS)


if __name__ == "__main__":
    harness.main()
