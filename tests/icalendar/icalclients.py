"""Helpers of the iCalendar tests: Planwacht's command form in a private program folder, and
khal with its own configuration, calendar folder and zone, so it never touches a user's files.

Only the Python standard library is used here; the tests run under Debian's own python3, where
the packages khal and python3-icalendar are installed.
"""

from __future__ import annotations

import datetime as dt
import os
import shutil
import subprocess
import tempfile
from pathlib import Path
from zoneinfo import ZoneInfo

ZONE = "Europe/Amsterdam"
LOCAL = ZoneInfo(ZONE)

KHAL_CONFIG = """[calendars]
[[planwacht]]
path = {calendar}
type = calendar

[locale]
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
local_timezone = {zone}
default_timezone = {zone}
firstweekday = 0

[default]
default_calendar = planwacht
"""


def today() -> dt.date:
    return dt.datetime.now(LOCAL).date()


class Folder:
    """A temporary program folder holding a copy of Planwacht; its data files lie beside it.
    `editor` is the program that edits an appointment as Planwacht's editor does (bookedit)."""

    def __init__(self, bin_dir: Path, editor: Path | None = None):
        self._tmp = tempfile.TemporaryDirectory(prefix="planwacht-ical-")
        self.path = Path(self._tmp.name)
        shutil.copy2(Path(bin_dir) / "Planwacht", self.path / "Planwacht")
        self.home = self.path / "home"
        self.home.mkdir()
        self.editor = editor

    def close(self):
        self._tmp.cleanup()

    def env(self) -> dict:
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env.update(HOME=str(self.home), XDG_CONFIG_HOME=str(self.home / ".config"),
                   XDG_DATA_HOME=str(self.home / ".local/share"), TZ=ZONE, LANG="C.UTF-8")
        return env

    def planwacht(self, *args: str) -> subprocess.CompletedProcess:
        """Runs Planwacht's command form without any display."""
        return subprocess.run([str(self.path / "Planwacht"), *args], cwd=self.path,
                              env=self.env(), capture_output=True, text=True, timeout=120)

    def edit(self, datum: str, tijd: str, beschrijving: str, new_datum: str, new_tijd: str):
        """Moves one appointment to another day and time, through the appointment book."""
        result = subprocess.run([str(self.editor), str(self.path), datum, tijd, beschrijving,
                                 new_datum, new_tijd], env=self.env(), capture_output=True,
                                text=True, timeout=60)
        if result.returncode != 0:
            raise AssertionError(f"the edit failed: {result.stderr}")

    def write_lines(self, name: str, lines: list[str]):
        data = "".join(line + "\r\n" for line in lines).encode("cp1252")
        (self.path / name).write_bytes(data)

    def read_lines(self, name: str) -> list[str]:
        return (self.path / name).read_bytes().decode("cp1252").splitlines()

    def records(self, name: str, header: int, stride: int) -> list[list[str]]:
        lines = self.read_lines(name)[header:]
        return [lines[i:i + stride] for i in range(0, len(lines) - stride + 1, stride)]


class Khal:
    """khal with its own configuration and calendar folder, in a fixed zone."""

    def __init__(self, folder: Folder):
        self.folder = folder
        self.calendar = folder.path / "khal-calendar"
        self.calendar.mkdir()
        self.config = folder.path / "khal.conf"
        self.config.write_text(KHAL_CONFIG.format(calendar=self.calendar, zone=ZONE))

    def run(self, *args: str) -> str:
        result = subprocess.run(["khal", "-c", str(self.config), *args], env=self.folder.env(),
                                capture_output=True, text=True, timeout=120)
        if result.returncode != 0:
            raise AssertionError(f"khal {' '.join(args)} failed: {result.stderr}")
        return result.stdout

    def list(self, start: dt.date, days: int) -> list[str]:
        """The events of `days` days from `start`, one line each: date, time and title."""
        out = self.run("list", "--format", "{start-date} {start-time} {title}", "--day-format",
                       "", start.isoformat(), f"{days}d")
        return [line.strip() for line in out.splitlines() if line.strip()]

    def files(self) -> list[Path]:
        return sorted(self.calendar.glob("*.ics"))
