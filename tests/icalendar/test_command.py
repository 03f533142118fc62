"""Planwacht's command form for scripts, without any display: an export imported into an empty
folder gives the same appointments, recurring appointments and birthdays; files that cannot be
used give a Dutch message and a non-zero exit, and change nothing.

Run: /usr/bin/python3 test_command.py --bin BUILD/bin --edit BUILD/tests/icalendar/bookedit
     [ClassName.test_name]
"""

import argparse
import datetime as dt
import os
import random
import sys
import unittest
from pathlib import Path

from icalclients import Folder, today

BIN = None
EDITOR = None
FILES = ("Planwacht.dat", "Planwacht_Herhaald.dat", "Planwacht_Verjaardagen.dat")


def datum(day: dt.date) -> str:
    return day.strftime("%d-%m-%Y")


class CommandTest(unittest.TestCase):
    def setUp(self):
        self.folder = Folder(BIN, EDITOR)
        self.addCleanup(self.folder.close)
        t = today()
        self.afspraken = ["107", "192",
                          datum(t - dt.timedelta(days=30)), "08:00", "09:00", "Al geweest", "1",
                          datum(t + dt.timedelta(days=3)), "09:45", "10:00", "Café € ‘x’", "0",
                          datum(t + dt.timedelta(days=90)), "23:59", "23:00", "Laat", "0"]
        self.herhaald = ["08:30", "08:20", "1", "Werk", "00:10", "23:55", "0", "Nacht",
                         "20:00", "19:30", "9", "Sport"]
        self.verjaardagen = ["29-02", "Schrikkel", "12-05", "Jan"]
        self.folder.write_lines("Planwacht.dat", self.afspraken)
        self.folder.write_lines("Planwacht_Herhaald.dat", self.herhaald)
        self.folder.write_lines("Planwacht_Verjaardagen.dat", self.verjaardagen)

    def contents(self):
        return {name: (self.folder.path / name).read_bytes() for name in FILES}

    def test_an_export_imported_into_an_empty_folder_gives_every_record_back(self):
        result = self.folder.planwacht("--exporteer", "agenda.ics")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")

        empty = Folder(BIN, EDITOR)
        self.addCleanup(empty.close)
        result = empty.planwacht("--importeer", str(self.folder.path / "agenda.ics"),
                                 "--verjaardagen")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("3 afspraken, 3 herhaalde afspraken en 2 verjaardagen", result.stdout)
        self.assertEqual(empty.read_lines("Planwacht.dat"), self.afspraken)
        self.assertEqual(empty.read_lines("Planwacht_Herhaald.dat"), self.herhaald)
        # Ordered by month and day, as the birthday editor keeps them.
        self.assertEqual(empty.read_lines("Planwacht_Verjaardagen.dat"),
                         ["29-02", "Schrikkel", "12-05", "Jan"])

        again = empty.planwacht("--importeer", str(self.folder.path / "agenda.ics"),
                                "--verjaardagen")
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertIn("- al eerder geïmporteerd (zelfde UID): 8", again.stdout)
        self.assertEqual(empty.read_lines("Planwacht.dat"), self.afspraken)

    def test_files_that_cannot_be_used_change_nothing(self):
        export = self.folder.planwacht("--exporteer", "agenda.ics")
        self.assertEqual(export.returncode, 0, export.stderr)
        whole = (self.folder.path / "agenda.ics").read_bytes()
        rng = random.Random(15)
        lines = b"".join(bytes(rng.randrange(32, 127) for _ in range(80)) + b"\r\n"
                         for _ in range(1024 * 1024 // 82))
        junk = lines * 50
        event = ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//T//EN\r\nBEGIN:VEVENT\r\n"
                 "UID:x\r\nDTSTAMP:20260101T000000Z\r\n{}SUMMARY:Fout\r\nEND:VEVENT\r\n"
                 "END:VCALENDAR\r\n")
        cases = {
            "brief.txt": (b"Beste Jan,\nTot morgen.\n", "is geen iCalendar-bestand"),
            "afgebroken.ics": (whole[: len(whole) // 2], "is onvolledig"),
            "rommel.ics": (b"BEGIN:VCALENDAR\r\n" + junk, "is groter dan 20 MB"),
            "diep.ics": (b"BEGIN:VCALENDAR\r\n" + b"BEGIN:VEVENT\r\n" * 100000 +
                         b"END:VEVENT\r\n" * 100000 + b"END:VCALENDAR\r\n",
                         "dieper in elkaar zitten dan een agenda ooit doet"),
            "datum.ics": (event.format("DTSTART:20271345T100000\r\n").encode(),
                          "heeft de afspraak 'Fout' een ongeldige datum, tijd of herhaling "
                          "(DTSTART)"),
            "zonderbegin.ics": (event.format("").encode(),
                                "heeft de afspraak 'Fout' geen begintijd (DTSTART)"),
        }
        before = self.contents()
        for name, (data, message) in cases.items():
            with self.subTest(name):
                (self.folder.path / name).write_bytes(data)
                result = self.folder.planwacht("--importeer", name, "--verjaardagen")
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, "")
                self.assertIn(f"Het bestand '{name}' " if "afspraak" not in message
                              else f"In het bestand '{name}' ", result.stderr)
                self.assertIn(message, result.stderr)
                self.assertTrue(result.stderr.strip().endswith("Er is niets geïmporteerd."),
                                result.stderr)
                self.assertEqual(self.contents(), before)

        missing = self.folder.planwacht("--importeer", "bestaat-niet.ics")
        self.assertEqual(missing.returncode, 1)
        self.assertEqual(missing.stderr.strip(), "Het bestand 'bestaat-niet.ics' kan niet "
                                                 "worden gelezen. Er is niets geïmporteerd.")
        self.assertEqual(self.contents(), before)

    def test_a_series_comes_in_once_as_its_occurrences_up_to_the_horizon_of_the_settings(self):
        (self.folder.path / "Planwacht.ini").write_text("[Import]\nHorizonMonths=1\n")
        t = today()
        monday = t + dt.timedelta(days=7 - t.weekday())
        horizon = t.replace(month=t.month % 12 + 1, year=t.year + (t.month == 12))
        stamp = "DTSTAMP:20260101T000000Z\r\n"
        (self.folder.path / "reeks.ics").write_text(
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//T//EN\r\n"
            "BEGIN:VEVENT\r\nUID:overleg@t\r\n" + stamp +
            f"DTSTART:{monday:%Y%m%d}T090000\r\nRRULE:FREQ=WEEKLY\r\n"
            f"EXDATE:{monday + dt.timedelta(weeks=1):%Y%m%d}T090000\r\n"
            "SUMMARY:Overleg\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n", encoding="utf-8")
        expected = [datum(monday + dt.timedelta(weeks=n)) for n in range(6)
                    if n != 1 and monday + dt.timedelta(weeks=n) <= horizon]

        result = self.folder.planwacht("--importeer", "reeks.ics")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(f"Als losse afspraken tot {datum(horizon)}, omdat Planwacht hun "
                      f"herhaling niet zelf kan volgen: 1\n    {expected[0]} Overleg: "
                      f"{len(expected)} keer", result.stdout)
        added = [r for r in self.folder.records("Planwacht.dat", 2, 5) if r[3] == "Overleg"]
        self.assertEqual([r[0] for r in added], expected)
        self.assertEqual(self.folder.read_lines("Planwacht_Herhaald.dat"), self.herhaald)

        before = self.contents()
        again = self.folder.planwacht("--importeer", "reeks.ics")
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertIn("Geïmporteerd uit 'reeks.ics': niets.", again.stdout)
        self.assertIn("- al eerder geïmporteerd (zelfde UID): 1\n    ", again.stdout)
        self.assertEqual(self.contents(), before)

    def test_an_export_that_cannot_be_written_says_so(self):
        result = self.folder.planwacht("--exporteer", "geen-map/agenda.ics")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.strip(),
                         "Het bestand 'geen-map/agenda.ics' kan niet worden geschreven.")

    def test_wrong_arguments_show_how_to_use_it(self):
        for args in (["--exporteer"], ["--importeer"], ["--exporteer", "a.ics", "b.ics"],
                     ["--importeer", "a.ics", "--anders"]):
            with self.subTest(args):
                result = self.folder.planwacht(*args)
                self.assertEqual(result.returncode, 2)
                self.assertTrue(result.stderr.startswith("Gebruik: Planwacht"), result.stderr)
                self.assertIn("Planwacht --exporteer bestand.ics", result.stderr)

    def test_help_and_version_print_and_end_without_a_display(self):
        for args in (["--help"], ["-h"], ["/m", "--help"], ["--importeer", "a.ics", "--help"]):
            with self.subTest(args):
                result = self.folder.planwacht(*args)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(result.stdout.startswith("Gebruik: Planwacht"), result.stdout)
                self.assertIn("--importeer", result.stdout)
        result = self.folder.planwacht("--version")
        self.assertEqual((result.returncode, result.stdout), (0, "Planwacht 2.2\n"))
        # Nothing was created or changed.
        self.assertEqual(sorted(p.name for p in self.folder.path.glob("*.dat")), sorted(FILES))

    def test_a_window_without_a_display_ends_with_a_dutch_message(self):
        for args in ([], ["/m"], ["/v"], ["--onbekend"]):
            with self.subTest(args):
                result = self.folder.planwacht(*args)
                self.assertEqual(result.returncode, 1)
                self.assertIn("geen beeldscherm", result.stderr)
                self.assertNotIn("qt.qpa", result.stderr)


def main():
    global BIN, EDITOR
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True, type=Path)
    parser.add_argument("--edit", type=Path, help="the bookedit program")
    args, rest = parser.parse_known_args()
    BIN = args.bin
    EDITOR = args.edit
    unittest.main(argv=[sys.argv[0], *rest])


if __name__ == "__main__":
    main()
