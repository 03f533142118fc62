"""Real calendar clients nobody here wrote, against Planwacht's iCalendar files: khal imports our
export and lists each event on its day and time, Python's icalendar package parses it without
errors, and events made with `khal new` come into Planwacht as the expected records.

Run: /usr/bin/python3 test_clients.py --bin BUILD/bin --edit BUILD/tests/icalendar/bookedit
     [ClassName.test_name]
"""

import argparse
import datetime as dt
import re
import sys
import unittest
from pathlib import Path
from zoneinfo import ZoneInfo

import icalendar

from icalclients import LOCAL, Folder, Khal, today

BIN = None
EDITOR = None


def datum(day: dt.date) -> str:
    return day.strftime("%d-%m-%Y")


def next_date(month: int, day: int, after: dt.date) -> dt.date:
    """The first such day after `after` (28 February when the year lacks a 29th)."""
    for year in (after.year, after.year + 1, after.year + 2):
        try:
            candidate = dt.date(year, month, day)
        except ValueError:
            candidate = dt.date(year, 3, 1) - dt.timedelta(days=1)
        if candidate > after:
            return candidate
    raise AssertionError("no such day")


class ClientTest(unittest.TestCase):
    def setUp(self):
        self.folder = Folder(BIN, EDITOR)
        self.addCleanup(self.folder.close)
        self.khal = Khal(self.folder)
        self.today = today()

    def write_planwacht_files(self):
        self.eenmalig = self.today + dt.timedelta(days=10)
        self.later = self.today + dt.timedelta(days=40)
        self.folder.write_lines("Planwacht.dat", [
            "107", "192",
            datum(self.eenmalig), "09:45", "10:00", "Tandarts € ‘controle’", "0",
            datum(self.later), "14:15", "14:30", "Vergadering", "0",
        ])
        self.folder.write_lines("Planwacht_Herhaald.dat", [
            "08:30", "08:20", "1", "Werk",
            "20:00", "19:30", "9", "Sport",
        ])
        self.folder.write_lines("Planwacht_Verjaardagen.dat", [
            "29-02", "Schrikkel",
            "12-05", "Jan",
        ])

    def export(self) -> Path:
        result = self.folder.planwacht("--exporteer", "agenda.ics")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.strip(),
                         "Geëxporteerd naar 'agenda.ics': 2 afspraken, 2 herhaalde afspraken "
                         "en 2 verjaardagen.")
        return self.folder.path / "agenda.ics"


class KhalReadsOurExport(ClientTest):
    def test_khal_imports_it_and_lists_each_event_on_its_day_and_time(self):
        self.write_planwacht_files()
        self.khal.run("import", "--batch", str(self.export()))
        self.assertEqual(len(self.khal.files()), 6)

        self.assertIn(f"{self.eenmalig} 10:00 Tandarts € ‘controle’",
                      self.khal.list(self.eenmalig, 1))
        self.assertIn(f"{self.later} 14:30 Vergadering", self.khal.list(self.later, 1))

        # A whole week from a Monday: work on the working days, sport on Sunday only.
        monday = self.today + dt.timedelta(days=7 - self.today.weekday())
        week = self.khal.list(monday, 7)
        for offset in range(7):
            day = monday + dt.timedelta(days=offset)
            self.assertEqual(f"{day} 08:30 Werk" in week, offset < 5, day)
            self.assertEqual(f"{day} 20:00 Sport" in week, offset == 6, day)

        # Birthdays all day, every year; 29 February on February's last day.
        for month, day, name in ((2, 29, "Schrikkel"), (5, 12, "Jan")):
            date = next_date(month, day, self.today)
            around = self.khal.list(date - dt.timedelta(days=1), 3)
            shown = [line for line in around if line.endswith(f"Verjaardag {name}")]
            self.assertEqual(len(shown), 1, around)
            self.assertTrue(re.fullmatch(rf"{date}\s+Verjaardag {name}", shown[0]), shown)

    def test_a_second_export_updates_the_events_khal_has_instead_of_doubling_them(self):
        self.write_planwacht_files()
        self.khal.run("import", "--batch", str(self.export()))
        self.khal.run("import", "--batch", str(self.export()))
        self.assertEqual(len(self.khal.files()), 6)
        self.assertEqual(self.khal.list(self.eenmalig, 1).count(
            f"{self.eenmalig} 10:00 Tandarts € ‘controle’"), 1)

    def test_after_an_edit_a_second_export_moves_the_event_khal_has(self):
        self.write_planwacht_files()
        self.khal.run("import", "--batch", str(self.export()))
        # The dentist moves to the next day, later, as the appointment editor would move it.
        moved = self.eenmalig + dt.timedelta(days=1)
        self.folder.edit(datum(self.eenmalig), "10:00", "Tandarts € ‘controle’", datum(moved),
                         "11:30")
        self.khal.run("import", "--batch", str(self.export()))

        self.assertEqual(len(self.khal.files()), 6)
        both_days = self.khal.list(self.eenmalig, 2)
        dentist = [line for line in both_days if line.endswith("Tandarts € ‘controle’")]
        self.assertEqual(dentist, [f"{moved} 11:30 Tandarts € ‘controle’"], both_days)
        # And again, unchanged: still the one event.
        self.khal.run("import", "--batch", str(self.export()))
        self.assertEqual(len(self.khal.files()), 6)


class PythonIcalendarReadsOurExport(ClientTest):
    def test_it_parses_without_errors_with_zone_alarms_and_rules(self):
        self.write_planwacht_files()
        calendar = icalendar.Calendar.from_ical(self.export().read_bytes())
        errors = [(c.name, c.errors) for c in calendar.walk() if getattr(c, "errors", None)]
        self.assertEqual(errors, [])
        self.assertEqual(str(calendar["VERSION"]), "2.0")
        zones = calendar.walk("VTIMEZONE")
        self.assertEqual([str(z["TZID"]) for z in zones], ["Europe/Amsterdam"])

        events = {str(e["SUMMARY"]): e for e in calendar.walk("VEVENT")}
        self.assertEqual(sorted(events), sorted([
            "Tandarts € ‘controle’", "Vergadering", "Werk", "Sport",
            "Verjaardag Schrikkel", "Verjaardag Jan"]))
        self.assertEqual(len({str(e["UID"]) for e in events.values()}), 6)
        for event in events.values():
            self.assertIn("DTSTAMP", event)

        tandarts = events["Tandarts € ‘controle’"]
        start = tandarts.decoded("DTSTART")
        self.assertEqual(start.astimezone(LOCAL).replace(tzinfo=None),
                         dt.datetime.combine(self.eenmalig, dt.time(10, 0)))
        alarm = tandarts.walk("VALARM")[0]
        self.assertEqual(str(alarm["ACTION"]), "DISPLAY")
        self.assertEqual(alarm.decoded("TRIGGER"), dt.timedelta(minutes=-15))

        self.assertEqual(events["Werk"]["RRULE"]["FREQ"], ["WEEKLY"])
        self.assertEqual(events["Werk"]["RRULE"]["BYDAY"], ["MO", "TU", "WE", "TH", "FR"])
        self.assertEqual(events["Sport"]["RRULE"]["BYDAY"], ["SU"])
        schrikkel = events["Verjaardag Schrikkel"]
        self.assertIsInstance(schrikkel.decoded("DTSTART"), dt.date)
        self.assertEqual(schrikkel["RRULE"]["BYMONTH"], [2])
        self.assertEqual(schrikkel["RRULE"]["BYMONTHDAY"], [-1])


class PlanwachtReadsKhalsFiles(ClientTest):
    def test_events_made_with_khal_new_become_the_expected_records(self):
        t = self.today
        once, daily, weekly, free, abroad = (t + dt.timedelta(days=n) for n in (5, 6, 7, 8, 9))
        birthday = next_date(5, 12, t)
        self.khal.run("new", "-m", "15m", once.isoformat(), "10:00", "11:00", "Eenmalig")
        self.khal.run("new", "-r", "daily", daily.isoformat(), "08:30", "09:00", "Dagelijks")
        self.khal.run("new", "-r", "weekly", weekly.isoformat(), "19:00", "20:00", "Wekelijks")
        self.khal.run("new", free.isoformat(), "Vrije dag")
        # khal 0.10 cannot make a repeating all-day event with "new" (it fails on the date's
        # missing zone), so this one comes into its storage by its own import.
        yearly = self.folder.path / "jaarlijks.ics"
        yearly.write_text("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n"
                          "BEGIN:VEVENT\r\nUID:jan@test\r\nDTSTAMP:20260101T000000Z\r\n"
                          f"DTSTART;VALUE=DATE:{birthday:%Y%m%d}\r\nRRULE:FREQ=YEARLY\r\n"
                          "SUMMARY:Verjaardag Jan\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
        self.khal.run("import", "--batch", str(yearly))
        self.khal.run("new", abroad.isoformat(), "09:00", "10:00", "America/New_York",
                      "Overzee")
        files = self.khal.files()
        self.assertEqual(len(files), 6)

        outputs = []
        for path in files:
            result = self.folder.planwacht("--importeer", str(path), "--verjaardagen")
            self.assertEqual(result.returncode, 0, result.stderr)
            outputs.append(result.stdout)
        self.assertIn("- duurt de hele dag en komt niet jaarlijks terug: 1", "".join(outputs))

        there = dt.datetime.combine(abroad, dt.time(9, 0), ZoneInfo("America/New_York"))
        here = there.astimezone(LOCAL)
        self.assertEqual(self.folder.records("Planwacht.dat", 2, 5), [
            [datum(once), "09:45", "10:00", "Eenmalig", "0"],
            [datum(here.date()), here.strftime("%H:%M"), here.strftime("%H:%M"), "Overzee", "0"],
        ])
        self.assertEqual(self.folder.read_lines("Planwacht.dat")[:2], ["107", "192"])
        self.assertEqual(sorted(self.folder.records("Planwacht_Herhaald.dat", 0, 4)), sorted([
            ["08:30", "08:30", "0", "Dagelijks"],
            ["19:00", "19:00", str(weekly.isoweekday() + 2), "Wekelijks"],
        ]))
        self.assertEqual(self.folder.records("Planwacht_Verjaardagen.dat", 0, 2),
                         [["12-05", "Jan"]])


class PlanwachtReadsKhalsSeries(ClientTest):
    def test_a_series_made_with_khal_that_ends_comes_in_as_its_occurrences_once(self):
        first = self.today + dt.timedelta(days=3)
        until = first + dt.timedelta(days=22)  # khal ends the series as that day starts
        self.khal.run("new", "-r", "weekly", "-u", until.isoformat(), "-m", "10m",
                      first.isoformat(), "19:30", "21:00", "Koor")
        [path] = self.khal.files()

        result = self.folder.planwacht("--importeer", str(path))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("Geïmporteerd uit", result.stdout)
        self.assertIn(f"{datum(first)} Koor: 4 keer", result.stdout)
        self.assertEqual(self.folder.records("Planwacht.dat", 2, 5), [
            [datum(first + dt.timedelta(weeks=n)), "19:20", "19:30", "Koor", "0"]
            for n in range(4)])
        uid_lines = (self.folder.path / "Planwacht_Uid.jsonl").read_text().splitlines()
        self.assertEqual(len(uid_lines), 1 + 4)

        again = self.folder.planwacht("--importeer", str(path))
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertIn("- al eerder geïmporteerd (zelfde UID): 1", again.stdout)
        self.assertEqual(len(self.folder.records("Planwacht.dat", 2, 5)), 4)

        # They belong to khal's calendar: an export leaves them out, and says so.
        export = self.folder.planwacht("--exporteer", "terug.ics")
        self.assertEqual(export.returncode, 0, export.stderr)
        self.assertIn("Niet geëxporteerd: 4 afspraken die een keer zijn van een herhaalde "
                      "afspraak uit een andere agenda", export.stdout)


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
