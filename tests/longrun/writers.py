#!/usr/bin/env python3
"""Three writers of Planwacht.dat at the same moments, for minutes, on a virtual desktop:

- Planwacht on a fast clock (a minute each second) with an appointment due every minute, so it
  hands one off and marks it reported about once a second;
- PlanwachtBackup driven from the keyboard, copying items in from a backup file, deleting and
  editing items, the key that makes each write landing 0 to 100 ms before Planwacht's next write;
- an editor that now and then inserts an appointment by writing a new file and renaming it.

Belmelder is stood in for by a program that takes the hand-off file exactly as Belmelder does,
without a window (hundreds of alarm windows would take the keyboard from the backup tool). A
watcher reads every version of Planwacht.dat it can catch. At the end it counts the changes of
each writer, the alarms expected and received, and the records lost and doubled (goal: 0, 0).

    python3 tests/longrun/writers.py --build BUILD [--minutes 10] [--runs 3] [--random-start 1]

Each run takes its minutes plus about half a minute; the figures of every run are printed, and
the exit code is 0 only when no run lost or doubled a record or an alarm.
"""

import argparse
import collections
import ctypes
import ctypes.util
import os
import random
import shutil
import statistics
import sys
import threading
import time
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
from harness import Desktop, HarnessError, wait_until  # noqa: E402

APPOINTMENTS = "Planwacht.dat"
BACKUP = "reserve.bak"
HEADER = "[Korvelstade PlanwachtBackup-bestand]"
TODAY = "07-03-2004"
EARLIER = "06-03-2004"  # copies and the editor's appointments are past due when they come
FAKE_START = "2004-03-07 06:00:30"  # the first appointment is due at 06:01
SPEED = 60
PERIOD = 60 / SPEED  # real seconds between two minute ticks

# Started by Planwacht in the program folder. A real Belmelder starts more slowly than this,
# which widens the window in which a second check finds the first one's file still waiting. It
# must take the file well within the 10 s Planwacht waits before it shows the entries itself:
# on the fast clock those pass in a sixtieth of the time, 167 ms.
STAND_IN = """#!/bin/sh
t=$(env -u LD_PRELOAD -u FAKETIME date +%s.%N)
env -u LD_PRELOAD -u FAKETIME sleep 0.05
exec env -u LD_PRELOAD -u FAKETIME ./handoff_taker . "alarm-$t.txt"
"""


def minutes_of(hhmm):
    return int(hhmm[:2]) * 60 + int(hhmm[3:5])


def record(desc, date=TODAY, alarm="12:00", time_="12:30", flag="0"):
    return [date, alarm, time_, desc, flag]


def parse(lines):
    """The records of an appointments file as (identity, flag), or None when the version is not
    whole."""
    if len(lines) < 2 or (len(lines) - 2) % 5:
        return None
    try:
        int(lines[0]), int(lines[1])
    except ValueError:
        return None
    records = [(tuple(lines[i:i + 4]), lines[i + 4]) for i in range(2, len(lines), 5)]
    if any(flag not in ("0", "1") for _, flag in records):
        return None
    return records


class Keyboard:
    """Keys sent through XTEST on a connection of its own, at the moment they are sent (xdotool
    takes tens of milliseconds to start)."""

    MODIFIERS = {"ctrl": "Control_L", "alt": "Alt_L", "shift": "Shift_L"}

    def __init__(self, display):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XStringToKeysym.restype = ctypes.c_ulong
        self.x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.dpy = self.x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise HarnessError(f"cannot open display {display}")

    def code(self, name):
        return self.x.XKeysymToKeycode(self.dpy, self.x.XStringToKeysym(name.encode()))

    def press(self, combo):
        *mods, key = combo.split("+")
        codes = [self.code(self.MODIFIERS[m]) for m in mods] + [self.code(key)]
        for code in codes:
            self.xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        for code in reversed(codes):
            self.xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        self.x.XSync(self.dpy, 0)

    def close(self):
        self.x.XCloseDisplay(self.dpy)


class Watcher(threading.Thread):
    """Reads Planwacht.dat whenever it changed (every few milliseconds) and keeps what the counts
    need: torn versions, the moments of Planwacht's writes (a flag set to 1 and nothing else), every
    record seen reported, and every record seen unreported long after it was due."""

    def __init__(self, path, due_moment):
        super().__init__(daemon=True)
        self.path = path
        self.due_moment = due_moment  # identity -> real moment it is due, or None
        self.stop = threading.Event()
        self.lock = threading.Lock()
        self.versions = 0
        self.torn = []
        self.planwacht_writes = []  # real moments (the file's change time) of Planwacht's writes
        self.seen_marked = set()
        self.first_seen = {}
        self.overdue = set()  # seen unreported three ticks after it was due and on the file
        self.last = None

    def run(self):
        last_stat = None
        previous = {}
        while not self.stop.is_set():
            try:
                st = os.stat(self.path)
                stamp = (st.st_ino, st.st_size, st.st_mtime_ns, st.st_ctime_ns)
                if stamp != last_stat:
                    data = self.path.read_bytes()
                    now = time.time()
                    last_stat = stamp
                    records = parse(data.decode("cp1252").split("\r\n")[:-1])
                    with self.lock:
                        self.versions += 1
                        if records is None:
                            self.torn.append(data[:200])
                        else:
                            self.take(records, previous, st.st_ctime_ns / 1e9, now)
                            previous = dict(records)
                            self.last = records
            except (FileNotFoundError, UnicodeDecodeError):
                pass
            time.sleep(0.005)

    def take(self, records, previous, changed, now):
        # Only Planwacht sets a flag to "1" (copies, edits and the editor's records come "0").
        if any(flag == "1" and previous.get(i) == "0" for i, flag in records):
            self.planwacht_writes.append(changed)
        for identity, flag in records:
            self.first_seen.setdefault(identity, now)
            if flag == "1":
                self.seen_marked.add(identity)
                continue
            due = self.due_moment(identity)
            if due is not None and now - max(due, self.first_seen[identity]) > 3 * PERIOD + 0.5:
                self.overdue.add(identity)

    def next_write(self, after):
        """The predicted moment of Planwacht's next minute write after `after`."""
        with self.lock:
            recent = self.planwacht_writes[-30:]
        if len(recent) < 5:
            return None
        phase = statistics.median(t % PERIOD for t in recent)
        moment = after - after % PERIOD + phase
        while moment <= after:
            moment += PERIOD
        return moment

    def records(self):
        with self.lock:
            return list(self.last or [])


class Run:
    def __init__(self, args, number):
        self.args = args
        self.rng = random.Random(args.random_start * 100 + number)
        self.number = number
        self.expected = collections.Counter()  # identity -> how many times it is in the file
        self.made_with_flag = {}
        self.ops = collections.Counter()
        self.lost = []  # (identity, what happened)
        self.unmade = []  # changes the backup tool made that the file did not keep
        self.doubled = []
        self.gaps = []  # Planwacht's next write minus the backup's key, in seconds
        self.boxes = []
        self.edit_count = 0
        self.editor_count = 0
        self.fake_offset = None  # the real moment of Planwacht's midnight
        self.unseen_by_backup = set()

    # --- the files -------------------------------------------------------------------------

    def start_files(self, desk):
        count = int(self.args.minutes * 60 / PERIOD) + 120
        lines = ["107", "192"]
        for i in range(1, count + 1):
            m = 6 * 60 + i
            hhmm = f"{m // 60:02d}:{m % 60:02d}"
            rec = record(f"D{i:04d}", alarm=hhmm, time_=hhmm)
            lines += rec
            self.expected[tuple(rec[:4])] += 1
            self.made_with_flag[tuple(rec[:4])] = "0"
        desk.write_lines(APPOINTMENTS, lines)
        desk.write_lines("Planwacht_Herhaald.dat", [])
        desk.write_lines("Planwacht_Verjaardagen.dat", [])
        self.spare = [record(f"K{i:04d}", date=EARLIER) for i in range(1, 1000)]
        desk.write_lines(BACKUP, [HEADER] + [line for r in self.spare for line in r])
        self.spare_row = 0

    def due_moment(self, identity):
        """The real moment an appointment is due, as far as it is known yet."""
        date, alarm = identity[0], identity[1]
        if date == EARLIER:
            return 0.0  # due as soon as it is in the file
        if self.fake_offset is None or date != TODAY:
            return None
        return self.fake_offset + minutes_of(alarm) * PERIOD

    def read(self, desk):
        for _ in range(20):
            records = parse(desk.read_lines(APPOINTMENTS))
            if records is not None:
                return records
            time.sleep(0.01)
        raise HarnessError("Planwacht.dat stayed torn")

    def compare(self, records, when):
        """Everything in the file must be what the writers made; anything else is counted and
        taken as it is, so that each fault counts once."""
        now = collections.Counter(identity for identity, _ in records)
        for identity in set(self.expected) | set(now):
            want, have = self.expected[identity], now[identity]
            if have < want:
                self.lost.append((identity, when))
            elif have > want:
                self.doubled.append((identity, when))
        self.expected = +now

    # --- PlanwachtBackup ---------------------------------------------------------------------

    def to_list(self, desk, which):
        if which == self.focus:
            return
        desk.key(*(["Tab"] * 4 if which == "backup" else ["shift+Tab"] * 4))
        self.focus = which

    def timed(self, desk, keyboard, key):
        """Presses `key` 0 to 100 ms before Planwacht's next write."""
        now = time.time()
        moment = self.watcher.next_write(now + 0.05)
        if moment is None:
            keyboard.press(key)
            return
        lead = self.rng.uniform(0.0, 0.1)
        target = moment - lead
        if target < now:
            target += PERIOD
        time.sleep(max(0.0, target - time.time()))
        self.pressed = time.time()
        self.planned = target + lead
        keyboard.press(key)

    def close_boxes(self, desk):
        """A box the backup tool or Planwacht opened (a change refused, an error): counted by
        program and closed."""
        found = []
        for name in ("PlanwachtBackup", "Planwacht"):
            for window in desk.windows(name=name):
                if window.id in self.main_windows:
                    continue
                found.append(name)
                try:
                    window.focus()
                    desk.key("Return")
                except HarnessError:
                    pass
        if found:
            self.boxes += found
            self.backup_window.focus()
        return found

    def recover(self, desk):
        """After a key went astray: the edit dialog and the delete question are cancelled,
        boxes closed."""
        for name in ("Afspraak wijzigen", "Item verwijderen?"):
            for window in desk.windows(name=name):
                try:
                    window.focus()
                    desk.key("Escape")
                except HarnessError:
                    pass
        self.close_boxes(desk)
        self.backup_window.focus()

    def backup_op(self, desk, keyboard):
        self.backup_window.focus()
        before = self.read(desk)
        # The pane shows the file as the backup tool last wrote it: an appointment the editor
        # put in since is not there yet.
        pane = [identity for identity, _ in before if identity not in self.unseen_by_backup]
        kind = self.rng.choices(["copy", "delete", "edit"], weights=[4, 3, 3])[0]
        self.pressed = None
        if kind == "copy":
            rec = self.spare[self.spare_row]
            self.to_list(desk, "backup")
            desk.type(rec[3], delay_ms=20)
            self.timed(desk, keyboard, "ctrl+Return")
            self.spare_row += 1
            made, gone = tuple(rec[:4]), None
            self.made_with_flag[made] = "0"
        else:
            target = self.rng.choice(pane)
            self.to_list(desk, "bron")
            desk.type(target[3], delay_ms=20)
            if kind == "delete":
                desk.key("ctrl+d")
                desk.wait_for_window(name="Item verwijderen?", timeout=10)
                self.timed(desk, keyboard, "Return")
                made, gone = None, target
            else:
                self.edit_count += 1
                desk.key("alt+Return")
                dialog = desk.wait_for_window(name="Afspraak wijzigen", timeout=10)
                # To the description, a suffix, then "Geweest": Nee, as a user changing an
                # appointment makes it come again.
                desk.key("Tab", "Tab", "Tab", "End")
                desk.type(f"x{self.edit_count}", delay_ms=20)
                desk.key("Tab", "Home")
                self.timed(desk, keyboard, "Return")
                dialog.wait_gone(10)
                made = (target[0], target[1], target[2], target[3] + f"x{self.edit_count}")
                gone = target
                self.made_with_flag[made] = "0"
        self.ops[kind] += 1
        time.sleep(0.3)
        if self.close_boxes(desk):
            self.ops[kind + " refused"] += 1
            self.compare(self.read(desk), f"after a refused {kind}")
            return
        after = self.read(desk)
        old = collections.Counter(identity for identity, _ in before)
        new = collections.Counter(identity for identity, _ in after)
        added, removed = new - old, old - new
        if (made is None or added[made]) and (gone is None or removed[gone]):
            self.ops[kind + " made"] += 1
        elif kind != "copy" and len(removed) == 1 and len(added) == (kind == "edit"):
            # The list's search did not find the item, and the key took the selected one.
            self.ops[kind + " of another item (search missed)"] += 1
            gone = next(iter(removed))
            made = next(iter(added)) if added else None
        else:
            # Made by the backup tool (it refused nothing), yet not in the file: overwritten.
            self.ops[kind + " not in the file"] += 1
            self.unmade.append((kind, made or gone))
            made = gone = None
        if made:
            self.expected[made] += 1
        if gone:
            self.expected[gone] -= 1
        if made or gone:
            self.unseen_by_backup.clear()
        if self.pressed is not None:
            tick = [t for t in self.watcher.planwacht_writes
                    if self.planned - 0.03 <= t <= self.planned + 0.1]
            if tick:
                self.gaps.append(tick[0] - self.pressed)
        self.compare(after, f"after {kind}")

    # --- the editor ------------------------------------------------------------------------

    def editor_insert(self, desk):
        """Reads the file, inserts an appointment at a random place, writes a new file and
        renames it over the old one, halfway between two of Planwacht's writes."""
        moment = self.watcher.next_write(time.time())
        if moment is not None:
            time.sleep(max(0.0, moment + PERIOD / 2 - time.time()))
        self.editor_count += 1
        rec = record(f"E{self.editor_count:04d}", date=EARLIER)
        lines = desk.read_lines(APPOINTMENTS)
        count = (len(lines) - 2) // 5
        at = 2 + 5 * self.rng.randint(0, count)
        lines[at:at] = rec
        desk.write_lines(APPOINTMENTS + ".editor~", lines)
        os.rename(desk.path(APPOINTMENTS + ".editor~"), desk.path(APPOINTMENTS))
        self.expected[tuple(rec[:4])] += 1
        self.made_with_flag[tuple(rec[:4])] = "0"
        self.unseen_by_backup.add(tuple(rec[:4]))
        self.ops["editor insert"] += 1

    # --- the run ---------------------------------------------------------------------------

    def alarms(self, desk):
        received = collections.Counter()
        moments = {}
        for path in sorted(desk.folder.glob("alarm-*.txt")):
            lines = path.read_bytes().decode("cp1252").split("\r\n")[:-1]
            for i in range(0, len(lines) - 3, 4):
                identity = tuple(lines[i:i + 4])
                received[identity] += 1
                moments.setdefault(identity, float(path.stem[len("alarm-"):]))
        return received, moments

    def execute(self):
        args = self.args
        load_before = os.getloadavg()
        with Desktop(args.bin) as desk:
            desk.install("Planwacht", "PlanwachtBackup")
            shutil.copy2(args.taker, desk.path("handoff_taker"))
            desk.write_bytes("Belmelder", STAND_IN.encode()).chmod(0o755)
            self.start_files(desk)

            self.watcher = Watcher(desk.path(APPOINTMENTS), self.due_moment)
            self.watcher.start()
            planwacht = desk.start("Planwacht", faketime=FAKE_START, speed=SPEED,
                                   env={"TZ": "UTC"})
            main = desk.wait_for_window(name="Planwacht", pid=planwacht.pid,
                                        accept=lambda w: w.geometry().width > 100)
            backup = desk.start("PlanwachtBackup")
            self.backup_window = desk.wait_for_window(name="PlanwachtBackup", pid=backup.pid)
            self.main_windows = {main.id, self.backup_window.id}
            for window in desk.windows(name="Planwacht"):
                self.main_windows.add(window.id)  # the tray icon
            keyboard = Keyboard(desk.display)

            # The source list, then the backup file chosen in the file list.
            self.backup_window.focus()
            desk.key("Tab", "Tab", "Tab", "Tab", "Tab", "space", "Tab")
            self.focus = "backup"
            wait_until(lambda: self.watcher.next_write(time.time()) is not None
                       and len(list(desk.folder.glob("alarm-*.txt"))) >= 3,
                       message="Planwacht's first alarms")
            received, moments = self.alarms(desk)
            d_moments = [moments[i] - minutes_of(i[1]) * PERIOD for i in moments
                         if i[3].startswith("D")]
            self.fake_offset = statistics.median(d_moments) if d_moments else None

            started = time.time()
            next_editor = started + self.rng.uniform(10, 30)
            while time.time() - started < args.minutes * 60:
                if not planwacht.running or not backup.running:
                    break
                try:
                    if time.time() >= next_editor:
                        self.editor_insert(desk)
                        next_editor = time.time() + self.rng.uniform(10, 30)
                        time.sleep(0.3)
                        self.compare(self.read(desk), "after the editor")
                    self.backup_op(desk, keyboard)
                except HarnessError as error:
                    self.ops["driver trouble"] += 1
                    print(f"run {self.number}: {str(error).splitlines()[0]}", flush=True)
                    self.recover(desk)
                time.sleep(self.rng.uniform(0.2, 1.0))
            ran = time.time() - started
            # Planwacht's last reports come in, then everything stops.
            time.sleep(3)
            self.compare(self.read(desk), "at the end")
            running = planwacht.running and backup.running
            backup.stop()
            planwacht.stop()
            self.watcher.stop.set()
            self.watcher.join()
            keyboard.close()
            time.sleep(1)
            received, moments = self.alarms(desk)
            final = self.read(desk)
            logs = {p.name: p.read_text(errors="replace")[-2000:]
                    for p in (desk.root_dir / "logs").glob("*.log")}
        return self.report(ran, running, received, final, load_before, logs)

    def report(self, ran, running, received, final, load_before, logs):
        w = self.watcher
        final_flags = dict(final)
        expected_alarms = set(received) | {i for i in w.seen_marked
                                           if self.made_with_flag.get(i, "0") == "0"} | w.overdue
        lost_alarms = sorted(expected_alarms - set(received))
        doubled_alarms = {i: n for i, n in received.items() if n > 1}
        unmarked = [i for i in received if final_flags.get(i) == "0"]
        gaps = sorted(g * 1000 for g in self.gaps)
        lines = [
            f"run {self.number}: {ran / 60:.1f} minutes, load average before "
            f"{load_before[0]:.1f}, after {os.getloadavg()[0]:.1f}",
            f"  Planwacht: {len(w.planwacht_writes)} writes seen that marked alarms "
            f"(versions of the file seen: {w.versions}, torn: {len(w.torn)})",
            "  PlanwachtBackup: " + ", ".join(f"{k} {v}" for k, v in sorted(self.ops.items())
                                               if not k.startswith("editor")),
            f"  editor: {self.ops['editor insert']} inserts",
            f"  backup key before Planwacht's next write: "
            + (f"{len(gaps)} measured, min {gaps[0]:.0f} ms, median {statistics.median(gaps):.0f}"
               f" ms, max {gaps[-1]:.0f} ms, within 0-100 ms: "
               f"{sum(0 <= g <= 100 for g in gaps)}" if gaps else "none measured"),
            f"  alarms: expected {len(expected_alarms)}, received {sum(received.values())} "
            f"({len(received)} different), lost {len(lost_alarms)}, doubled "
            f"{sum(n - 1 for n in doubled_alarms.values())}; received but unmarked at the end "
            f"{len(unmarked)}",
            f"  records: lost {len(self.lost)}, doubled {len(self.doubled)}, changes of the backup"
            f" tool not in the file {len(self.unmade)}; {len(final)} in the file at the end",
            f"  boxes seen: {collections.Counter(self.boxes) or 'none'}; programs still running: "
            f"{running}",
        ]
        for kind, identity in self.unmade[:10]:
            lines.append(f"  NOT IN THE FILE: {kind} {'|'.join(identity)}")
        for identity, when in self.lost[:10]:
            lines.append(f"  LOST {'|'.join(identity)} ({when})")
        for identity, when in self.doubled[:10]:
            lines.append(f"  DOUBLED {'|'.join(identity)} ({when})")
        for identity in lost_alarms[:10]:
            lines.append(f"  ALARM LOST {'|'.join(identity)}")
        for identity, n in list(doubled_alarms.items())[:10]:
            lines.append(f"  ALARM {n} TIMES {'|'.join(identity)}")
        for data in w.torn[:3]:
            lines.append(f"  TORN {data!r}")
        refused = sum(n for k, n in self.ops.items() if k.endswith("refused"))
        ok = running and not (self.lost or self.doubled or self.unmade or refused or lost_alarms
                              or doubled_alarms or unmarked or w.torn)
        if not ok:
            for name, text in logs.items():
                if text.strip():
                    lines.append(f"  --- {name}\n{text}")
        print("\n".join(lines), flush=True)
        return ok


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the build folder")
    parser.add_argument("--minutes", type=float, default=10)
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--random-start", type=int, default=1,
                        help="where the random choices of the writers start")
    args = parser.parse_args()
    build = Path(args.build).resolve()
    args.bin = build / "bin"
    args.taker = build / "tests" / "reliability" / "handoff_taker"
    if not args.taker.is_file():
        parser.error(f"{args.taker} is missing: build the tests first")
    results = [Run(args, n + 1).execute() for n in range(args.runs)]
    print("RESULT:", "pass" if all(results) else "FAIL")
    sys.exit(0 if all(results) else 1)


if __name__ == "__main__":
    main()
