#!/usr/bin/python3
"""A soak of the calendar sync with the real programs: two desktops, each with its own Planwacht
in its own program folder, and a phone share one calendar on a private Radicale (127.0.0.1) for
half an hour, while every few seconds something changes somewhere.

Both Planwachts sync every (faked) minute with their passwords in a private keyring each, their
clocks running 60 times faster from 27-03-2027 23:50 (Europe/Amsterdam), so the run crosses
midnight and the change to summer time. The changes, drawn at random from a printed number, each
go into a journal:

- the phone (tests/sync/phone.py, python3-caldav) adds, edits, moves and deletes events and
  acknowledges alarms, each change written only over the version it listed (If-Match);
- a text editor adds, edits and deletes appointments in a folder's Planwacht.dat (Windows-1252,
  CR LF), reading and renaming it within the programs' lock, so that its own write never undoes
  a program's write of the same moment (that would be the editor's loss, not the sync's);
- PlanwachtBackup, driven from the keyboard, saves a backup, puts appointments back from it,
  edits one in "Afspraak wijzigen" and deletes one;
- Belmelder's "Sluimer" (Alt+S) puts off alarms that fire: appointments are added whose alarm
  falls a few faked minutes ahead; a snoozed alarm that comes back is snoozed once more or
  closed (Planwacht hands the alarms to Belmelder through a stand-in that takes the hand-off
  file at once: Planwacht's ten seconds for the alarm window are a sixth of a real one here);
- Radicale is stopped for a while and started again now and then.

Every appointment made gets a description of its own, and every edit on a desktop gives it a
new one, so the journal tells what must be there at the end: an appointment may be missing only
when some side deleted it, or edited it into another one, while it had it. Both versions of an
appointment changed on two sides then differ in their descriptions too, so one description held
twice is a fault. A snooze's own record stays on its desktop and is never sent.

At the end the changes stop, both Planwachts sync until all sides agree (or a time runs out),
stop, and each folder syncs twice more from the command line. Then A's files, B's files and the
server as the phone lists it must hold the same appointments (description and moment; the
snooze's local records aside), nothing made may be lost, and nothing held twice but what a
summary named as kept in both versions. It prints the changes per side, the syncs seen in the
folders' status lines, the failures met while Radicale was down (and any other), and lost and
doubled; it exits 1 on any loss, double or difference, with the journal of the appointments
concerned, and keeps the folders of such a run in /tmp/soak-failure-N.

    /usr/bin/python3 tests/longrun/sync_soak.py --bin BUILD/bin [--minutes 30] [--draw N]

It takes its minutes and some five more (setting up, the end). The number picks the changes; the
moments they meet the programs' own work differ from run to run.

/usr/bin/python3 is Debian's, which holds python3-caldav and Radicale.
"""

import argparse
import collections
import configparser
import datetime as dt
import fcntl
import json
import os
import random
import re
import shutil
import subprocess
import sys
import threading
import time
from pathlib import Path
from zoneinfo import ZoneInfo

sys.dont_write_bytecode = True
TESTS = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(TESTS / "e2e"))
sys.path.insert(0, str(TESTS / "sync"))
from harness import Desktop, HarnessError, wait_until  # noqa: E402
from privateserver import Server  # noqa: E402

ZONE = ZoneInfo("Europe/Amsterdam")
UTC = dt.timezone.utc
START = dt.datetime(2027, 3, 27, 23, 50, 0, tzinfo=ZONE)  # summer time starts 28-03 at 02:00
# Until then the appointments of the night the clocks change are left as they were made, so that
# every run meets the change with them (one lies in the hour the clocks skip).
NIGHT_OVER = dt.datetime(2027, 3, 28, 4, 0, 0, tzinfo=ZONE)
SPEED = 60
PYTHON = "/usr/bin/python3"
PHONE = TESTS / "sync" / "phone.py"
SERVERS = TESTS / "sync" / "servers.py"
PASSWORD = "annapw"  # the private Radicale's test user; it must reach no file
DATA = "Planwacht.dat"
BACKUP_FILE = "reserve.bak"
BACKUP_HEADER = "[Korvelstade PlanwachtBackup-bestand]"
POSITION = ["107", "192"]
# Words of the descriptions; some outside ASCII, within Windows-1252, as the data file holds them.
# Started by Planwacht in place of Belmelder. Planwacht gives the alarm window ten seconds of its
# clock to take the hand-off file before it shows the entries itself: at sixty times the speed a
# sixth of a real second, less than Belmelder needs to start. This takes the file at once and
# hands it on, as a new file, to the real Belmelder, which takes it as ever.
ALARM_PROGRAM = """#!/bin/sh
held="$PWD/~Afspraken.soak-$$"
mv -f "$PWD/~Afspraken.tmp" "$held" 2>/dev/null || exec "$PWD/Belmelder-echt" "$@"
cat "$held" "$PWD/~Afspraken.tmp" > "$held.new" 2>/dev/null
mv -f "$held.new" "$PWD/~Afspraken.tmp"
rm -f "$held"
exec "$PWD/Belmelder-echt" "$@"
"""
WORDS = ["Tandarts", "Overleg café", "Kapper", "Lunch met Anneké", "Vergadering", "Sportschool",
         "Oppas", "Garage", "Huisarts", "Cursus Italiaans", "Bakker", "Terugbetalen €5",
         "Fietsenmaker", "Zwemles", "Ouderavond", "Overdracht ’s middags"]


# --- The faked clock ---------------------------------------------------------------------------

class Clock:
    """The moment on the programs' clocks: START when the first Planwacht started, running SPEED
    times as fast as the real one."""

    def __init__(self):
        self.real_start = None

    def start(self):
        self.real_start = time.time()

    def now(self, real=None):
        if self.real_start is None:
            return START
        seconds = ((real or time.time()) - self.real_start) * SPEED
        return (START.astimezone(UTC) + dt.timedelta(seconds=seconds)).astimezone(ZONE)

    def faketime(self):
        """The moment for faketime's "@" form, to start another program on the same clock."""
        return self.now().strftime("%Y-%m-%d %H:%M:%S")


def moment(datum, tijd):
    """A record's date and time as a moment; a time the clock skips (summer time) counts as the
    same moment the phone's library gives it, the offset before the change."""
    local = dt.datetime.strptime(f"{datum} {tijd}", "%d-%m-%Y %H:%M").replace(tzinfo=ZONE)
    return local.astimezone(UTC)


def local_text(when):
    return when.astimezone(ZONE).strftime("%d-%m-%Y %H:%M")


def utc_text(when):
    return when.astimezone(UTC).strftime("%Y%m%dT%H%M%SZ")


def parse_utc(text):
    return dt.datetime.strptime(text, "%Y%m%dT%H%M%SZ").replace(tzinfo=UTC)


# --- The journal -------------------------------------------------------------------------------

class Journal:
    """What each side did, in order, and per description what made it and what took it away."""

    def __init__(self, clock):
        self.clock = clock
        self.lines = []
        self.made = {}  # description -> who made it first
        self.removed = collections.defaultdict(list)  # description -> the deletes and edits
        self.history = collections.defaultdict(list)  # description -> journal lines naming it
        self.counts = collections.Counter()  # (side, kind) -> number

    def note(self, side, kind, text, descriptions=()):
        line = f"{self.clock.now():%d-%m %H:%M} {side:<8} {kind:<11} {text}"
        self.lines.append(line)
        for description in descriptions:
            self.history[description].append(line)
        return line

    def made_by(self, side, kind, description, where):
        self.counts[(side, kind)] += 1
        self.made.setdefault(description, f"{side} {kind}")
        self.note(side, kind, f"{description!r} {where}", [description])

    def gone_by(self, side, kind, description, text=""):
        """`side` deleted `description`, or edited it into another, while it had it."""
        self.counts[(side, kind)] += 1
        self.removed[description].append(f"{side} {kind}")
        self.note(side, kind, f"{description!r} {text}".rstrip(), [description])

    def edited(self, side, kind, old, new, where):
        self.counts[(side, kind)] += 1
        self.made.setdefault(new, f"{side} {kind}")
        self.removed[old].append(f"{side} {kind}")
        self.note(side, kind, f"{old!r} -> {new!r} {where}", [old, new])

    def other(self, side, kind, text, descriptions=()):
        self.counts[(side, kind)] += 1
        self.note(side, kind, text, descriptions)


# --- Records -----------------------------------------------------------------------------------

def records_of(lines):
    """The appointments of Planwacht.dat's lines: (date, alarm, time, description, flag)."""
    return [tuple(lines[i:i + 5]) for i in range(2, len(lines) - 4, 5)]


def lines_of(records):
    return POSITION + [line for record in records for line in record]


def encode(lines):
    return "".join(line + "\r\n" for line in lines).encode("cp1252")


def decode(data):
    return data.decode("cp1252").split("\r\n")[:-1]


class Descriptions:
    """Descriptions no side has used before: a number of the whole run, and who made it."""

    def __init__(self, rng):
        self.rng = rng
        self.number = 0

    def new(self, prefix, ascii_only=False):
        self.number += 1
        words = [w for w in WORDS if w.isascii()] if ascii_only else WORDS
        return f"{prefix}{self.number:04d} {self.rng.choice(words)}"


def far_slot(rng):
    """A date and time after the run (no alarm rings for it): (date, alarm, time) as the data
    file writes them."""
    day = dt.date(2027, 3, 30) + dt.timedelta(days=rng.randrange(0, 80))
    start = dt.datetime.combine(day, dt.time(7, 0)) + dt.timedelta(
        minutes=5 * rng.randrange(0, 170))
    alarm = start - dt.timedelta(minutes=rng.choice([0, 5, 10, 15, 30, 60]))
    if alarm.date() != start.date():
        alarm = start
    return start.strftime("%d-%m-%Y"), alarm.strftime("%H:%M"), start.strftime("%H:%M")


def near_slot(rng, now):
    """A date and time whose alarm rings a few faked minutes from `now`."""
    alarm = (now + dt.timedelta(minutes=rng.uniform(3, 9))).replace(second=0, microsecond=0)
    start = alarm + dt.timedelta(minutes=rng.choice([0, 5, 15]))
    if start.date() != alarm.date():
        start = alarm
    return alarm.strftime("%d-%m-%Y"), alarm.strftime("%H:%M"), start.strftime("%H:%M")


# --- The server and the phone ------------------------------------------------------------------

class Radicale:
    """servers.py's Radicale, stopped and started again through its standard input."""

    def __init__(self):
        self.process = subprocess.Popen([PYTHON, str(SERVERS), "radicale"], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        self.info = json.loads(self.process.stdout.readline())
        if "error" in self.info:
            raise RuntimeError(self.info["error"])
        self.up = True

    def command(self, word):
        self.process.stdin.write(word + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline().strip()
        if answer != "ok":
            raise RuntimeError(f"servers.py answered {answer!r} to {word}")
        self.up = word == "start"

    def close(self):
        self.process.stdin.close()
        self.process.wait(30)
        self.process.stdout.close()


class Phone:
    """The user's phone on the calendar: phone.py, one run per action."""

    def __init__(self, info):
        self.info = info

    def run(self, *args):
        answer = subprocess.run([PYTHON, str(PHONE), self.info["url"], "anna", PASSWORD,
                                 self.info["calendar"], "-", *args], capture_output=True,
                                text=True, timeout=120,
                                env={**os.environ, "PYTHONIOENCODING": "utf-8"})
        return answer.returncode, answer.stdout, answer.stderr.replace(PASSWORD, "***")

    def events(self):
        """Each event: {uid, etag, start, alarm, acked, summary}; None when the server fails."""
        code, out, _ = self.run("events", "-")
        if code != 0:
            return None
        events = []
        for line in out.splitlines():
            uid, etag, start, alarm, acked, summary = line.split("\t", 5)
            events.append({"uid": uid, "etag": etag, "summary": summary, "acked": acked == "ack",
                           "start": parse_utc(start) if start.endswith("Z") else None,
                           "alarm": parse_utc(alarm) if alarm.endswith("Z") else None})
        return events


# --- One desktop -------------------------------------------------------------------------------

class Side:
    """A desktop (Xvfb and jwm) with its own program folder, keyring and Planwacht."""

    def __init__(self, name, desk, bus, clock):
        self.name = name
        self.desk = desk
        self.bus = bus
        self.clock = clock
        self.folder = desk.folder
        self.planwacht = None
        self.known_windows = set()
        self.handled = {}  # window id -> what it is ("alarm", "box")
        self.snoozes = collections.Counter()  # description -> snoozes here

    def environment(self):
        return {**self.bus, "TZ": "Europe/Amsterdam"}

    # The data file

    def read_lines(self, name=DATA):
        try:
            return decode(self.folder.joinpath(name).read_bytes())
        except FileNotFoundError:
            return []

    def records(self):
        return records_of(self.read_lines())

    def local_records(self):
        """The identities (date, alarm, time, description) of the records a snooze added here,
        which stay on this desktop: their entries in the UID file carry a "local" note."""
        local = set()
        for line in self.read_lines("Planwacht_Uid.jsonl")[1:]:
            try:
                entry = json.loads(line)
            except ValueError:
                continue
            if entry.get("local") and entry.get("record") == entry.get("local"):
                local.add(tuple(entry["local"]))
        return local

    def edit_data(self, change):
        """Rewrites Planwacht.dat as a text editor would (a new file renamed into place), within
        the lock the programs take for their writes, for the milliseconds of reading and
        renaming. `change` gets the records and gives the new ones, or None to write nothing."""
        path = self.folder / DATA
        lock = self.folder / (DATA + ".lock")
        deadline = time.monotonic() + 10
        while True:
            handle = os.open(lock, os.O_RDWR | os.O_CREAT, 0o666)
            try:
                fcntl.flock(handle, fcntl.LOCK_EX | fcntl.LOCK_NB)
                if os.fstat(handle).st_ino == os.stat(lock).st_ino:
                    break
            except (BlockingIOError, FileNotFoundError):
                pass
            os.close(handle)
            if time.monotonic() > deadline:
                raise RuntimeError(f"{self.name}: the lock of {DATA} stays taken")
            time.sleep(0.002)
        try:
            lines = decode(path.read_bytes())
            result = change(records_of(lines))
            if result is not None:
                temporary = self.folder / (DATA + ".editor")
                temporary.write_bytes(encode(lines[:2] + [l for r in result for l in r]))
                os.replace(temporary, path)
            return result
        finally:
            os.unlink(lock)
            os.close(handle)

    def settings(self):
        ini = configparser.ConfigParser(interpolation=None)
        ini.optionxform = str
        ini.read(self.folder / "Planwacht.ini")
        return ini

    def set_settings(self, values):
        ini = self.settings()
        for (section, key), value in values.items():
            if not ini.has_section(section):
                ini.add_section(section)
            ini.set(section, key, value)
        with open(self.folder / "Planwacht.ini", "w") as out:
            ini.write(out, space_around_delimiters=False)

    def status(self):
        """What the folder's status says of its syncs (the [Sync] keys a running Planwacht and
        the command line write after each): (when it last looked, when it last changed
        something, the six counts of that change, when a sync last failed, the newest section
        of the report); None while the file cannot be read."""
        try:
            ini = self.settings()
        except (OSError, configparser.Error):
            return None
        if not ini.has_section("Sync"):
            return None
        sync = ini["Sync"]
        report = sync.get("StatusReport", "")
        # A list as the settings file keeps it: quoted when it holds a comma; the first only.
        if report.startswith('"'):
            report = report[1:report.find('"', 1)] if '"' in report[1:] else report[1:]
        else:
            report = report.split(", ", 1)[0]
        return (sync.get("StatusLooked", ""), sync.get("StatusChanged", ""),
                sync.get("StatusChanges", ""), sync.get("StatusFailed", ""), report)

    # The programs

    def command_sync(self, *args, password=False):
        """Planwacht --synchroniseer in this folder, on the faked clock standing still."""
        command = ["faketime", "-f", "@" + self.clock.faketime(), str(self.folder / "Planwacht"),
                   "--synchroniseer", *args] + (["--wachtwoord-stdin"] if password else [])
        answer = subprocess.run(command, input=(PASSWORD + "\n") if password else "",
                                capture_output=True, text=True, cwd=self.folder, timeout=300,
                                env=self.desk.environment(self.environment()))
        return answer.returncode, answer.stdout, answer.stderr

    def start_planwacht(self):
        self.planwacht = self.desk.start(
            "Planwacht", faketime=self.clock.faketime(), speed=SPEED,
            # Belmelder, started by Planwacht, goes on with its clock rather than starting anew.
            env={**self.environment(), "FAKETIME_DONT_RESET": "1"})
        self.desk.wait_for_window(name="Planwacht", pid=self.planwacht.pid,
                                  accept=lambda w: w.geometry().width > 300)
        time.sleep(1)
        self.known_windows = {w.id for w in self.desk.windows()}

    def start_backup(self):
        return self.desk.start("PlanwachtBackup", faketime=self.clock.faketime(), speed=SPEED,
                               env=self.environment())

    def alarm_due_soon(self, minutes=8):
        """Whether an alarm of this folder may fire within `minutes` faked minutes (or is
        showing): then the backup tool is not driven here, as the alarm window would take the
        keyboard."""
        now = self.clock.now()
        for datum, alarm, _, _, flag in self.records():
            if flag != "0":
                continue
            try:
                when = moment(datum, alarm)
            except ValueError:
                continue
            if now - dt.timedelta(minutes=2) <= when <= now + dt.timedelta(minutes=minutes):
                return True
        return any(w.name == "Belmelder" for w in self.desk.windows())


# --- The run -----------------------------------------------------------------------------------

class Soak:
    def __init__(self, args):
        self.args = args
        self.rng = random.Random(args.draw)
        self.clock = Clock()
        self.journal = Journal(self.clock)
        self.names = Descriptions(self.rng)
        self.status_log = []  # (real time, side, status line)
        self.outages = []  # (real start, real end or None)
        self.incidents = []  # boxes and other things a user would have seen
        self.phone_uids = 0
        self.night = set()  # descriptions of the appointments on the night of the change
        self.snooze_twice = set()  # descriptions whose alarm is always put off, twice
        self.stop_watch = threading.Event()
        self.summaries = []  # the command-line syncs' output at the end

    # The status lines

    def watch_status(self, sides):
        """Turns the status each folder keeps into a line a sync: "Gesynchroniseerd: N nieuw, N
        gewijzigd, N verwijderd" (both sides together) or "Synchronisatie mislukt: reason"."""
        last = {side.name: ("", "", "", "", "") for side in sides}
        while not self.stop_watch.is_set():
            for side in sides:
                state = side.status()
                if not state or state == last[side.name]:
                    continue
                looked, changed, changes, failed, report = state
                before = last[side.name]
                last[side.name] = state
                if looked and looked != before[0]:
                    counts = [int(n) for n in changes.split()] if changed == looked else []
                    counts = (counts + [0] * 6)[:6]
                    line = (f"Gesynchroniseerd: {counts[0] + counts[3]} nieuw, "
                            f"{counts[1] + counts[4]} gewijzigd, {counts[2] + counts[5]} "
                            "verwijderd")
                    self.status_log.append((time.time(), side.name, line))
                if failed and failed != before[3]:
                    reason = report.split(" mislukt: ", 1)[-1]
                    self.status_log.append((time.time(), side.name,
                                            "Synchronisatie mislukt: " + reason))
            time.sleep(0.05)

    def untouched(self, description):
        """Whether the changes leave this appointment alone for now (see NIGHT_OVER)."""
        return description in self.night and self.clock.now() < NIGHT_OVER

    def in_outage(self, real):
        # A sync that began while Radicale was down ends with its failure up to a few seconds
        # (a time-out) after the start again.
        return any(start <= real <= (end or time.time()) + 3 for start, end in self.outages)

    # Windows: alarms, snoozes and boxes

    def handle_windows(self, side, snooze=True, backup_pid=None):
        for window in side.desk.windows():
            if window.id in side.known_windows:
                continue
            try:
                pid = window.pid
                name = window.name
                if not name or (backup_pid is not None and pid == backup_pid):
                    continue  # a window of the toolkit's own, or the backup tool's
                kind = side.handled.get(window.id)
                if kind is None:
                    # The alarm window is Belmelder's main window; its message boxes and
                    # Planwacht's are dialogs.
                    kind = "alarm" if name == "Belmelder" and "_NET_WM_WINDOW_TYPE_NORMAL" in \
                        window.property("_NET_WM_WINDOW_TYPE") else "box"
                    side.handled[window.id] = kind
                if kind == "alarm":
                    self.alarm(side, window, snooze)
                else:
                    self.box(side, window, name)
            except HarnessError:
                continue  # gone meanwhile

    @staticmethod
    def copy(side, window):
        """The text the window puts on the clipboard for Ctrl+C (an alarm window: the selected
        entry's description; a message box: its title and text)."""
        window.focus()
        return side.desk.copied_text("ctrl+c", timeout=3)

    def box(self, side, window, name):
        try:
            text = self.copy(side, window).strip()
        except HarnessError:
            text = "(no text)"
        self.incidents.append(f"{side.name}: box of {name}: {text}")
        self.journal.other(side.name, "box", f"{name}: {text[:200]!r}")
        window.key("Return")
        time.sleep(0.2)

    def alarm(self, side, window, snooze):
        """The alarm window: the selected entry is put off (Alt+S, ten minutes) the first times
        its description rings here, else the window is closed."""
        for _ in range(20):
            if not window.is_viewable():
                return
            try:
                # A box the snooze put up (the appointment was gone) holds the keyboard first.
                for other in side.desk.windows(pid=window.pid):
                    if other.id != window.id:
                        side.handled[other.id] = "box"
                        self.box(side, other, "Belmelder")
                description = self.copy(side, window)
            except HarnessError:
                return
            if snooze and side.snoozes[description] < 2 and (
                    description in self.snooze_twice or self.rng.random() < 0.7):
                before = side.records()
                side.snoozes[description] += 1
                pressed = False
                for _ in range(3):  # a key the window took too soon is swallowed
                    window.key("alt+s")
                    try:
                        wait_until(lambda: not window.is_viewable()
                                   or self.copy(side, window) != description, timeout=1.5,
                                   interval=0.3)
                        pressed = True
                        break
                    except HarnessError:
                        if side.records() != before and any(
                                r[3] == description for r in set(side.records()) - set(before)):
                            pressed = True
                            break
                after = side.records()
                added = [r for r in set(after) - set(before) if r[3] == description]
                what = "; ".join(f"{r[0]} {r[1]} {r[2]}" for r in added) or "no record seen"
                self.journal.other(side.name, "snooze", f"{description!r}: now {what}"
                                   + ("" if pressed else " (the key seemed lost)"), [description])
            else:
                for _ in range(3):
                    window.key("Escape")
                    try:
                        window.wait_gone(1.5)
                        break
                    except HarnessError:
                        pass
                self.journal.other(side.name, "alarm", f"{description!r} closed", [description])
                return

    # The changes

    def phone_change(self, phone, sides):
        events = phone.events()
        if events is None:
            return False
        now = self.clock.now()
        kinds = {"add": 10, "edit": 6, "move": 5, "delete": 4, "ack": 3}
        if len(events) > 90:
            kinds["add"] = 3
            kinds["delete"] = 8
        if not events:
            kinds = {"add": 1}
        events = [e for e in events if not self.untouched(e["summary"])]
        due = [e for e in events if e["alarm"] and not e["acked"] and e["alarm"] <= now]
        if not due:
            kinds.pop("ack", None)
        if not events:
            kinds = {"add": 1}
        kind = self.rng.choices(list(kinds), list(kinds.values()))[0]
        if kind == "add":
            self.phone_uids += 1
            uid = f"soak-telefoon-{self.phone_uids}"
            description = self.names.new("T")
            chance = self.rng.random()
            if chance < 0.1:  # its alarm (a quarter of an hour before) rings soon
                datum, _, tijd = near_slot(self.rng, now + dt.timedelta(minutes=15))
            elif chance < 0.2:  # it rings on the phone at once, and is dismissed there
                tijd_ = (now + dt.timedelta(minutes=self.rng.uniform(5, 14))).replace(
                    second=0, microsecond=0)
                datum, tijd = tijd_.strftime("%d-%m-%Y"), tijd_.strftime("%H:%M")
            else:
                datum, _, tijd = far_slot(self.rng)
            start = moment(datum, tijd)
            code, _, err = phone.run("add", uid, description, utc_text(start))
            if code != 0:
                self.journal.other("phone", "failed", f"add {description!r}: {err[-200:]}")
                return True
            self.journal.made_by("phone", "add", description, local_text(start))
            if start - dt.timedelta(minutes=15) <= now:
                listed = [e for e in phone.events() or [] if e["uid"] == uid and not e["acked"]]
                if listed and listed[0]["alarm"]:
                    code, _, err = phone.run("ack", uid, utc_text(listed[0]["alarm"]), "--etag",
                                             listed[0]["etag"])
                    if code == 0:
                        self.journal.other("phone", "ack", f"{description!r} at "
                                           f"{local_text(listed[0]['alarm'])}", [description])
            return True
        target = self.rng.choice(due if kind == "ack" else events)
        old = target["summary"]
        if kind == "edit":
            new = self.names.new("T")
            code, _, err = phone.run("edit", target["uid"], new, "--etag", target["etag"])
            if code == 0:
                self.journal.edited("phone", "edit", old, new, "")
        elif kind == "move":
            if self.rng.random() < 0.5 and target["start"]:
                start = target["start"] + dt.timedelta(hours=self.rng.choice([-25, -1, 1, 2, 24]))
            else:
                datum, _, tijd = far_slot(self.rng)
                start = moment(datum, tijd)
            if start < now + dt.timedelta(hours=1):
                datum, _, tijd = far_slot(self.rng)
                start = moment(datum, tijd)
            code, _, err = phone.run("move", target["uid"], utc_text(start), "--etag",
                                     target["etag"])
            if code == 0:
                self.journal.other("phone", "move", f"{old!r} to {local_text(start)}", [old])
        elif kind == "delete":
            code, _, err = phone.run("delete", target["uid"], "--etag", target["etag"])
            if code == 0:
                self.journal.gone_by("phone", "delete", old)
        else:
            code, _, err = phone.run("ack", target["uid"], utc_text(target["alarm"]), "--etag",
                                     target["etag"])
            if code == 0:
                self.journal.other("phone", "ack", f"{old!r} at {local_text(target['alarm'])}",
                                   [old])
        if code == 3:
            self.journal.other("phone", "refused", f"{kind} {old!r}: changed meanwhile", [old])
        elif code != 0:
            self.journal.other("phone", "failed", f"{kind} {old!r}: {err[-200:]}", [old])
        return True

    def editor_change(self, side):
        """A change of Planwacht.dat by hand: an appointment added (now and then one whose alarm
        rings soon), edited or deleted. A snooze's own record is left alone."""
        local = side.local_records()
        count = len(side.records())
        kinds = {"add": 6, "edit": 5, "delete": 3}
        if count > 90:
            kinds = {"add": 2, "edit": 5, "delete": 8}
        elif count < 5:
            kinds = {"add": 1}
        kind = self.rng.choices(list(kinds), list(kinds.values()))[0]
        done = {}

        def change(records):
            choices = [i for i, r in enumerate(records)
                       if tuple(r[:4]) not in local and not self.untouched(r[3])]
            if kind == "add" or not choices:
                description = self.names.new(side.name)
                near = self.rng.random() < 0.15
                slot = near_slot(self.rng, self.clock.now()) if near else far_slot(self.rng)
                record = (*slot, description, "0")
                records.insert(self.rng.randrange(len(records) + 1), record)
                done["add"] = (description, f"{slot[0]} {slot[1]} {slot[2]}"
                               + (" (rings soon)" if near else ""))
                return records
            i = self.rng.choice(choices)
            old = records[i]
            if kind == "delete":
                del records[i]
                done["delete"] = old[3]
                return records
            description = self.names.new(side.name)
            datum, alarm, tijd = old[:3]
            if self.rng.random() < 0.5:
                datum, alarm, tijd = far_slot(self.rng)
            records[i] = (datum, alarm, tijd, description, "0" if (datum, alarm) != old[:2]
                          else old[4])
            done["edit"] = (old[3], description, f"{datum} {alarm} {tijd}")
            return records

        side.edit_data(change)
        who = f"{side.name}-hand"
        if "add" in done:
            self.journal.made_by(who, "add", *done["add"])
        elif "delete" in done:
            self.journal.gone_by(who, "delete", done["delete"])
        elif "edit" in done:
            self.journal.edited(who, "edit", *done["edit"])

    def backup_change(self, side):
        """PlanwachtBackup on `side`, from the keyboard: save a backup, put one appointment
        back from it, edit one, or delete one. The journal notes what the files show after."""
        has_backup = (side.folder / BACKUP_FILE).exists()
        kinds = {"save": 2, "edit": 3, "delete": 2}
        if has_backup:
            kinds["put back"] = 3
        kind = self.rng.choices(list(kinds), list(kinds.values()))[0]
        who = f"{side.name}-backup"
        program = side.start_backup()
        desk = side.desk
        try:
            window = desk.wait_for_window(name="PlanwachtBackup", pid=program.pid, timeout=20)
            time.sleep(0.5)  # the folder lists fill after the window shows
            if kind == "save":
                self.backup_save(side, program, window, who)
            elif kind == "put back":
                self.backup_put_back(side, program, window, who)
            else:
                self.backup_edit_or_delete(side, program, window, who, kind)
            window.focus()
            desk.key("Escape")
            program.wait(10)
        except HarnessError as error:
            self.journal.other(who, "gave up", f"{kind}: {str(error).splitlines()[0]}")
            desk.screenshot(self.workdir / f"backup-{side.name}-{len(self.journal.lines)}.png")
        finally:
            program.stop()

    def backup_save(self, side, program, window, who):
        desk = side.desk
        window.focus()
        desk.key("ctrl+n")
        prompt = desk.wait_for_window(name="Nieuw bestand", pid=program.pid, timeout=10)
        prompt.focus()
        desk.type("reserve")
        desk.key("Return")
        prompt.wait_gone(10)
        if desk.windows(name="Bestand bestaat al. Overschrijven?", pid=program.pid):
            question = desk.wait_for_window(name="Bestand bestaat al. Overschrijven?",
                                            pid=program.pid, timeout=5)
            question.key("alt+j")
            question.wait_gone(10)
        wait_until(lambda: side.read_lines(BACKUP_FILE) == [BACKUP_HEADER], timeout=10,
                   message="the new backup file")
        window.focus()
        desk.key("Tab", "Tab", "ctrl+alt+Return")
        lines = wait_until(lambda: (lambda l: l if len(l) > 1 else None)(
            side.read_lines(BACKUP_FILE)), timeout=10, message="the backup written")
        self.journal.other(who, "save", f"{BACKUP_FILE} with {(len(lines) - 1) // 5} "
                           "appointments")

    def read_dialog_description(self, side, program):
        """Opens "Afspraak wijzigen" on the selected item and gives its description, with the
        dialog still open and the description field holding the keyboard."""
        desk = side.desk
        desk.key("alt+Return")
        dialog = desk.wait_for_window(name="Afspraak wijzigen", pid=program.pid, timeout=10)
        dialog.focus()
        desk.key("Tab", "Tab", "Tab")
        return dialog, desk.copied_text("ctrl+a", "ctrl+c", timeout=5)

    def backup_put_back(self, side, program, window, who):
        desk = side.desk
        here = {r[3] for r in side.records()}
        saved = records_of([""] + side.read_lines(BACKUP_FILE))
        missing = [i for i, r in enumerate(saved) if r[3] not in here]
        if not missing:
            self.journal.other(who, "nothing", "every appointment of the backup is there")
            return
        k = self.rng.choice(missing)
        description = saved[k][3]
        window.focus()
        # From the folder list to the file list, the backup file chosen, into its list.
        desk.key("Tab", "Tab", "Tab", "Tab", "Tab", "space", "Tab", "Home", *(["Down"] * k))
        dialog, shown = self.read_dialog_description(side, program)
        desk.key("Escape")
        dialog.wait_gone(10)
        if shown != description:
            self.journal.other(who, "mismatch", f"put back: item {k} shows {shown!r}, "
                               f"not {description!r}")
            return
        window.focus()
        desk.key("ctrl+Return")
        try:
            wait_until(lambda: description in {r[3] for r in side.records()}, timeout=5)
        except HarnessError:
            self.journal.other(who, "not seen", f"put back {description!r}", [description])
            return
        self.journal.made_by(who, "put back", description,
                             " ".join(saved[k][:3]) + f" from {BACKUP_FILE}")

    def backup_edit_or_delete(self, side, program, window, who, kind):
        desk = side.desk
        window.focus()
        desk.key("ctrl+v")  # the source pane read again, then the file as it is now
        time.sleep(0.3)
        records = side.records()
        local = side.local_records()
        choices = [i for i, r in enumerate(records)
                   if tuple(r[:4]) not in local and not self.untouched(r[3])]
        if not choices:
            return
        k = self.rng.choice(choices)
        description = records[k][3]
        desk.key("Tab", "Tab", "Home", *(["Down"] * k))
        dialog, shown = self.read_dialog_description(side, program)
        if shown != description:
            desk.key("Escape")
            dialog.wait_gone(10)
            self.journal.other(who, "mismatch", f"{kind}: item {k} shows {shown!r}, "
                               f"not {description!r} (the file changed meanwhile)")
            return
        before = sum(r[3] == description for r in side.records())
        if kind == "edit":
            new = self.names.new(f"{side.name}k", ascii_only=True)
            desk.key("ctrl+a")
            desk.type(new)
            desk.key("Return")
            dialog.wait_gone(10)
            try:
                wait_until(lambda: new in {r[3] for r in side.records()}, timeout=5)
            except HarnessError:
                self.journal.other(who, "not seen", f"edit {description!r} -> {new!r}",
                                   [description])
                return
            if sum(r[3] == description for r in side.records()) >= before:
                self.journal.made_by(who, "edit", new, f"(from {description!r}, which stays)")
            else:
                self.journal.edited(who, "edit", description, new, "in Afspraak wijzigen")
            return
        desk.key("Escape")
        dialog.wait_gone(10)
        window.focus()
        desk.key("ctrl+d")
        question = desk.wait_for_window(name="Item verwijderen?", pid=program.pid, timeout=10)
        question.key("alt+j")
        question.wait_gone(10)
        try:
            wait_until(lambda: sum(r[3] == description for r in side.records()) < before,
                       timeout=5)
        except HarnessError:
            self.journal.other(who, "not seen", f"delete {description!r}", [description])
            return
        self.journal.gone_by(who, "delete", description)

    def outage(self, radicale):
        if radicale.up:
            self.outages.append((time.time(), None))
            radicale.command("stop")
            self.journal.other("server", "stopped", "Radicale stopped")
        else:
            radicale.command("start")
            self.outages[-1] = (self.outages[-1][0], time.time())
            self.journal.other("server", "started", "Radicale started again after "
                               f"{self.outages[-1][1] - self.outages[-1][0]:.0f} s")

    # The state of every side

    def sides_state(self, sides, phone):
        """Per side the appointments as (description, moment) counts, the snooze's local ones
        left out; None for the server when it cannot be listed."""
        state = {}
        for side in sides:
            local = side.local_records()
            state[side.name] = collections.Counter(
                (r[3], moment(r[0], r[2])) for r in side.records() if tuple(r[:4]) not in local)
        events = phone.events()
        state["server"] = None if events is None else collections.Counter(
            (e["summary"], e["start"]) for e in events)
        return state

    @staticmethod
    def agree(state):
        return state["server"] is not None and state["A"] == state["B"] == state["server"]

    # The run itself

    def execute(self):
        args = self.args
        built = dt.datetime.fromtimestamp(args.bin.joinpath("Planwacht").stat().st_mtime)
        print(f"draw {args.draw}; {args.minutes:g} minutes; programs of {args.bin} "
              f"(Planwacht built {built:%d-%m-%Y %H:%M})", flush=True)
        with Desktop(args.bin) as desk_a, Desktop(args.bin) as desk_b, \
                Server("keyring") as keyring_a, Server("keyring") as keyring_b:
            self.workdir = desk_a.root_dir
            radicale = Radicale()
            try:
                return self.run(radicale, [
                    Side("A", desk_a, {"DBUS_SESSION_BUS_ADDRESS":
                                       keyring_a.info["DBUS_SESSION_BUS_ADDRESS"]}, self.clock),
                    Side("B", desk_b, {"DBUS_SESSION_BUS_ADDRESS":
                                       keyring_b.info["DBUS_SESSION_BUS_ADDRESS"]}, self.clock)])
            finally:
                radicale.close()

    def set_up(self, radicale, sides, phone):
        a, b = sides
        for side in sides:
            side.desk.install("Planwacht", "Belmelder", "PlanwachtBackup")
            os.rename(side.desk.path("Belmelder"), side.desk.path("Belmelder-echt"))
            side.desk.write_bytes("Belmelder", ALARM_PROGRAM.encode()).chmod(0o755)
        # A's own appointments, three of them on the night the clocks change (one in the hour
        # that is skipped) and one that rings at once; B's own few; the phone's few.
        records = []
        for datum, alarm, tijd in [("28-03-2027", "01:30", "01:45"),
                                   ("28-03-2027", "02:15", "02:30"),
                                   ("28-03-2027", "03:00", "03:15"),
                                   ("27-03-2027", "23:53", "23:55")]:
            records.append((datum, alarm, tijd, self.names.new("A"), "0"))
            self.night.add(records[-1][3])
        # The first alarm is put off twice on each desktop: across midnight, which makes a
        # snooze's own record, and then that record's alarm within its day.
        self.snooze_twice.add(records[-1][3])
        records += [(*far_slot(self.rng), self.names.new("A"), "0") for _ in range(20)]
        a.desk.write_lines(DATA, lines_of(records))
        b.desk.write_lines(DATA, lines_of(
            [(*far_slot(self.rng), self.names.new("B"), "0") for _ in range(5)]))
        for record in records:
            self.journal.made_by("A-hand", "add", record[3], " ".join(record[:3]))
        for record in b.records():
            self.journal.made_by("B-hand", "add", record[3], " ".join(record[:3]))
        for n in range(6):
            self.phone_uids += 1
            description = self.names.new("T")
            datum, _, tijd = ("28-03-2027", None, "00:30") if n == 0 else far_slot(self.rng)
            start = moment(datum, tijd)
            if n == 0:
                self.night.add(description)
            code, _, err = phone.run("add", f"soak-telefoon-{self.phone_uids}", description,
                                     utc_text(start))
            if code != 0:
                raise RuntimeError("the phone could not add: " + err)
            self.journal.made_by("phone", "add", description, local_text(start))

        # Each folder set up once from the command line, the password kept in its keyring.
        self.clock.real_start = None
        for side in sides:
            code, out, err = side.command_sync("--server", radicale.info["url"], "--gebruiker",
                                               "anna", password=True)
            if code != 0 or "sleutelbos" in out + err:
                raise RuntimeError(f"{side.name}: the first sync failed:\n{out}{err}")
            print(f"{side.name} set up: {out.splitlines()[0]}", flush=True)
            side.set_settings({("Sync", "IntervalMinutes"): "1", ("Alarm", "Sound"): "false"})
        self.clock.start()
        for side in sides:
            side.start_planwacht()

    def run(self, radicale, sides):
        args = self.args
        phone = Phone(radicale.info)
        self.set_up(radicale, sides, phone)
        watcher = threading.Thread(target=self.watch_status, args=(sides,), daemon=True)
        watcher.start()
        real_end = time.time() + args.minutes * 60
        next_change = time.time() + 2
        next_outage = time.time() + self.rng.uniform(45, 120)
        outage_end = None
        next_report = time.time() + 60
        crashed = []
        print(f"running until {self.clock.now(real_end):%d-%m-%Y %H:%M} on the faked clock",
              flush=True)
        while time.time() < real_end and not crashed:
            for side in sides:
                self.handle_windows(side)
                if not side.planwacht.running:
                    crashed.append(f"Planwacht {side.name} ended ({side.planwacht.returncode}):\n"
                                   + side.planwacht.output()[-2000:])
            now = time.time()
            if outage_end is None and now >= next_outage:
                self.outage(radicale)
                outage_end = now + self.rng.uniform(5, 25)
            elif outage_end is not None and now >= outage_end:
                self.outage(radicale)
                outage_end = None
                next_outage = now + self.rng.uniform(60, 150)
            if now >= next_change:
                kind = self.rng.choices(["phone", "A", "B", "backup"], [28, 13, 13, 12])[0]
                if kind == "phone" and not radicale.up:
                    kind = self.rng.choice(["A", "B"])
                if kind == "phone":
                    self.phone_change(phone, sides)
                elif kind == "backup":
                    side = self.rng.choice(sides)
                    if side.alarm_due_soon():
                        self.editor_change(side)
                    else:
                        self.backup_change(side)
                else:
                    self.editor_change(sides[0] if kind == "A" else sides[1])
                next_change = time.time() + self.rng.uniform(2, 6)
            if now >= next_report:
                next_report = now + 60
                counts = {s.name: len(s.records()) for s in sides}
                print(f"{self.clock.now():%d-%m %H:%M} changes {len(self.journal.lines)}, "
                      f"appointments A {counts['A']} B {counts['B']}, "
                      f"status lines {len(self.status_log)}", flush=True)
            time.sleep(0.1)

        # The changes stop: the server up, the programs left to sync until every side agrees.
        quiet = time.time()
        if not radicale.up:
            self.outage(radicale)
        print(f"{self.clock.now():%d-%m %H:%M} changes stopped; the programs sync", flush=True)
        converged = None
        deadline = time.time() + 240
        while time.time() < deadline and not crashed:
            for side in sides:
                self.handle_windows(side, snooze=False)
            synced = all(sum(1 for t, name, line in self.status_log
                             if name == side.name and t > quiet + 1
                             and line.startswith("Gesynchroniseerd")) >= 2 for side in sides)
            if synced and self.agree(self.sides_state(sides, phone)):
                converged = time.time() - quiet
                break
            time.sleep(2)
        for side in sides:
            if not side.planwacht.running:
                crashed.append(f"Planwacht {side.name} ended ({side.planwacht.returncode})")
            side.planwacht.stop()
        self.stop_watch.set()
        watcher.join()

        # Twice more from the command line in each folder, as a script would.
        for round_ in range(2):
            for side in sides:
                code, out, err = side.command_sync()
                self.summaries.append((side.name, code, out + err))
                if code != 0:
                    self.incidents.append(f"{side.name}: --synchroniseer ended with {code}: "
                                          f"{(out + err).strip()}")
        return self.check(sides, phone, converged, crashed, radicale)

    # The end

    def kept_both(self):
        """The descriptions the summaries named as kept in both versions."""
        names = set()
        for _, _, text in self.summaries:
            lines = text.splitlines()
            for i, line in enumerate(lines):
                if "beide versies bewaard" in line:
                    for name in lines[i + 1:]:
                        if not name.startswith("    "):
                            break
                        names.add(name.strip())
        return names

    def check(self, sides, phone, converged, crashed, radicale):
        state = self.sides_state(sides, phone)
        j = self.journal
        problems = []
        if state["server"] is None:
            problems.append("the server could not be listed at the end")
            state["server"] = collections.Counter()
        present = collections.Counter()
        for where in ("A", "B", "server"):
            present.update({description for description, _ in state[where]})
        kept_both = self.kept_both()
        lost = sorted(d for d in j.made if d not in present and d not in j.removed)
        doubled = {}
        for where in ("A", "B", "server"):
            per = collections.Counter(description for description, _ in state[where].elements())
            for description, count in per.items():
                if count > 1 and description not in kept_both:
                    doubled.setdefault(description, []).append(f"{where} {count}x")
        unknown = sorted(d for d in present if d not in j.made)
        differences = []
        differing = set()
        for one, other in (("A", "server"), ("server", "A"), ("B", "server"), ("server", "B"),
                           ("A", "B"), ("B", "A")):
            for (description, when), count in (state[one] - state[other]).items():
                differing.add(description)
                differences.append(f"{one} holds {description!r} at {local_text(when)}"
                                   f"{f' {count}x' if count > 1 else ''}, {other} not")
        # Alarm times: the same on both desktops unless a snooze moved one (noted here only).
        alarms = {}
        for side in sides:
            alarms[side.name] = {(r[3], r[0], r[2]): r[1] for r in side.records()}
        alarm_notes = [f"{d!r} {datum} {tijd}: alarm A {alarms['A'][(d, datum, tijd)]}, "
                       f"B {alarms['B'][(d, datum, tijd)]}"
                       for (d, datum, tijd) in alarms["A"].keys() & alarms["B"].keys()
                       if alarms["A"][(d, datum, tijd)] != alarms["B"][(d, datum, tijd)]
                       and not (sides[0].snoozes[d] or sides[1].snoozes[d])]
        secrets = [str(p) for side in sides for base in (side.folder, side.desk.home)
                   for p in base.rglob("*") if p.is_file() and PASSWORD.encode() in p.read_bytes()]

        # The figures.
        print()
        print(f"faked period {START:%d-%m-%Y %H:%M} .. {self.clock.now():%d-%m-%Y %H:%M} "
              f"({self.args.minutes:g} real minutes at x{SPEED}), draw {self.args.draw}")
        print("changes made (and tried without effect):")
        done = ("add", "edit", "move", "delete", "ack", "save", "put back", "snooze")
        for who, label in (("phone", "phone"), ("A-hand", "A by hand"), ("B-hand", "B by hand"),
                           ("A-backup", "A's backup tool"), ("B-backup", "B's backup tool"),
                           ("A", "A's Belmelder"), ("B", "B's Belmelder")):
            made = [f"{k} {j.counts[(who, k)]}" for k in done if j.counts[(who, k)]]
            tried = [f"{k} {c}" for (w, k), c in sorted(j.counts.items())
                     if w == who and k not in done and k not in ("box", "alarm")]
            total = sum(j.counts[(who, k)] for k in done)
            print(f"  {label:<16} {total:>4}: " + ", ".join(made)
                  + (f" ({', '.join(tried)})" if tried else "")
                  + (f"; alarms closed {j.counts[(who, 'alarm')]}" if who in ("A", "B") else ""))
        for side in sides:
            lines = [(t, line) for t, name, line in self.status_log if name == side.name]
            done = [line for t, line in lines if line.startswith("Gesynchroniseerd")]
            failed = [(t, line) for t, line in lines if line.startswith("Synchronisatie mislukt")]
            down = [line for t, line in failed if self.in_outage(t)]
            other = [line for t, line in failed if not self.in_outage(t)]
            work = collections.Counter()
            for line in done:
                match = re.search(r"(\d+) nieuw, (\d+) gewijzigd, (\d+) verwijderd", line)
                if match:
                    work.update(dict(zip(("nieuw", "gewijzigd", "verwijderd"),
                                         map(int, match.groups()))))
            print(f"syncs seen in {side.name}'s status line: {len(done)} done "
                  f"({work['nieuw']} nieuw, {work['gewijzigd']} gewijzigd, "
                  f"{work['verwijderd']} verwijderd), {len(down)} failed while Radicale was "
                  f"down, {len(other)} failed otherwise")
            for reason, count in collections.Counter(
                    re.sub(r"\d\d:\d\d", "..", line) for line in other).most_common(5):
                print(f"    {count}x {reason}")
        print(f"Radicale stopped {len(self.outages)} times "
              f"({sum((e or time.time()) - s for s, e in self.outages):.0f} s in all)")
        print(f"at the end: A {sum(state['A'].values())}, B {sum(state['B'].values())}, "
              f"server {sum(state['server'].values())} appointments; "
              + (f"the running programs agreed {converged:.0f} s after the changes stopped"
                 if converged is not None else "the running programs did NOT agree within 240 s"))
        print(f"made {len(j.made)}, deleted or edited away {len(j.removed)}, "
              f"kept in both versions (named) {len(kept_both)}")
        print(f"lost {len(lost)}, doubled {len(doubled)}, differences {len(differences)}, "
              f"unknown {len(unknown)}")
        for incident in self.incidents:
            print("seen:", incident.replace("\n", " | "))
        for note in alarm_notes:
            print("alarm time differs:", note)

        for description in lost:
            problems.append(f"lost {description!r} (made by {j.made[description]})")
        for description, where in sorted(doubled.items()):
            problems.append(f"doubled {description!r}: {', '.join(where)}")
        problems += [f"difference: {d}" for d in differences]
        problems += [f"unknown description {d!r}" for d in unknown]
        problems += crashed
        if converged is None:
            problems.append("the running programs did not agree within 240 s")
        problems += [f"the password is in {p}" for p in secrets]
        for problem in problems:
            print("PROBLEM:", problem)
        concerned = sorted(set(lost) | set(doubled) | differing)
        for description in concerned:
            print(f"journal of {description!r}:")
            for line in j.history[description]:
                print("   ", line)
        if problems or self.args.keep:
            kept = self.keep(sides, radicale)
            print(f"folders kept in {kept}")
        print("RESULT:", "FAIL" if problems else "pass")
        return 1 if problems else 0

    def keep(self, sides, radicale):
        n = 1
        while Path(f"/tmp/soak-failure-{n}").exists():
            n += 1
        target = Path(f"/tmp/soak-failure-{n}")
        target.mkdir()
        for side in sides:
            shutil.copytree(side.folder, target / side.name / "program", symlinks=True,
                            ignore=shutil.ignore_patterns("Planwacht", "Belmelder-echt",
                                                          "PlanwachtBackup"))
            shutil.copytree(side.desk.root_dir / "logs", target / side.name / "logs")
        server = Path(radicale.info["dir"])
        # The calendar as Radicale stores it and its log (which masks passwords); not its users.
        shutil.copytree(server / "store", target / "radicale-store")
        shutil.copy2(server / "radicale.log", target / "radicale.log")
        (target / "journal.txt").write_text("\n".join(self.journal.lines) + "\n")
        (target / "status.txt").write_text("".join(
            f"{dt.datetime.fromtimestamp(t):%H:%M:%S} {self.clock.now(t):%d-%m %H:%M} "
            f"{name} {line}\n" for t, name, line in self.status_log))
        (target / "summaries.txt").write_text("".join(
            f"--- {name} (exit {code})\n{text}\n" for name, code, text in self.summaries))
        for path in target.rglob("*"):
            if path.is_file() and PASSWORD.encode() in path.read_bytes():
                path.unlink()
        return target


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, type=Path, help="the build's program folder")
    parser.add_argument("--minutes", type=float, default=30)
    parser.add_argument("--draw", type=int, default=None)
    parser.add_argument("--keep", action="store_true",
                        help="keep the folders in /tmp/soak-failure-N also when all is well")
    args = parser.parse_args()
    args.bin = args.bin.resolve()
    if args.draw is None:
        args.draw = random.SystemRandom().randrange(1, 1_000_000)
    sys.exit(Soak(args).execute())


if __name__ == "__main__":
    main()
