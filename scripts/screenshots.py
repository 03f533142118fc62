#!/usr/bin/env python3
"""Takes the screenshots of the manual and the README: the three programs, Planwacht's
dialogs, and the sync's tip and report, on a private virtual desktop (Xvfb with jwm) with a set
of example appointments.

    python3 scripts/screenshots.py --bin build/bin [--out resources/Help/images] [name ...]

Run it again whenever a window changes: every picture is taken anew from the programs as they
are built. A window that cannot be opened is reported and its old picture is kept, so one
failing window never costs the others. Give names (e.g. `positie info`) to take only those.
"""

from __future__ import annotations

import argparse
import fcntl
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "e2e"))

from harness import Desktop, HarnessError, Rect, wait_until  # noqa: E402

# A Monday morning with a few appointments to come; none is due, so no alarm interrupts.
MOMENT = "2004-03-08 09:12:00"
AFSPRAKEN = [
    "120", "300",
    "08-03-2004", "10:15", "10:30", "Tandarts", "0",
    "08-03-2004", "13:45", "14:00", "Overleg met de aannemer", "0",
    "09-03-2004", " 8:30", " 8:45", "Auto naar de garage", "0",
    "12-03-2004", "19:00", "19:30", "Verjaardag oma: taart halen", "0",
    "15-03-2004", "09:00", "09:30", "Jaarvergadering tennisclub", "0",
]
HERHAALD = [
    "08:00", "07:55", "0", "Medicijnen innemen",
    "17:30", "17:15", "5", "Kinderen ophalen van zwemles",
    "20:00", "19:45", "4", "Oud papier buiten zetten",
]
VERJAARDAGEN = [
    "12-03", "Oma Jansen",
    "21-04", "Marieke",
    " 3-07", "Pieter",
]
ALARM = [
    "08-03-2004", "10:15", "10:30", "Tandarts",
    "n.v.t.", "07:55", "08:00", "Medicijnen innemen",
    "08-03", "n.v.t.", "n.v.t.", "Verjaardag Marieke",
]
# A calendar sync set up on an example server, and what it told: a run at 09:05 that found one
# appointment changed on both sides, and a run at 09:10 that found nothing new. The server is
# never asked: the sync's lock is held while the pictures are taken, as another sync would.
SYNC_ACCOUNT = "anna\\nhttps://agenda.voorbeeld.nl/dav/anna/werk/\\n/dav/anna/werk/"
SYNC_RUN = ("Op 08-03-2004 om 09:05: 2 nieuw, 0 gewijzigd, 0 verwijderd.\\n"
            "Hier: 1 nieuw, 0 gewijzigd, 0 verwijderd.\\n"
            "Op de server: 1 nieuw, 0 gewijzigd, 0 verwijderd.\\n"
            "Op beide plaatsen gewijzigd, beide versies bewaard: 1\\n"
            "    09-03-2004 Auto naar de garage")
SYNC_SETTINGS = f"""[Sync]
Enabled=true
Server=https://agenda.voorbeeld.nl/dav/anna/werk/
User=anna
Calendar=/dav/anna/werk/
CalendarName=Werk
StateOf="{SYNC_ACCOUNT}"
StatusLooked=2004-03-08T09:10:00
StatusChanged=2004-03-08T09:05:00
StatusChanges=1 0 0 1 0 0
StatusConflicts=1
StatusReport="{SYNC_RUN}"
StatusLastChange="{SYNC_RUN}"
"""
BACKUP = [
    "[Korvelstade PlanwachtBackup-bestand]",
    "01-03-2004", "09:45", "10:00", "Kapper", "1",
    "04-03-2004", "14:00", "14:30", "Bibliotheek: boeken terugbrengen", "1",
]


class Shooter:
    def __init__(self, desk: Desktop, out: Path):
        self.desk = desk
        self.out = out
        self.taken: list[str] = []
        self.failed: list[tuple[str, str]] = []

    def crop(self, name: str, rect: Rect, margin: int = 0) -> None:
        """Saves the part of the screen that `rect` covers."""
        screen = self.desk.screen_rect()
        x, y = max(0, rect.x - margin), max(0, rect.y - margin)
        w = min(screen.width - x, rect.width + 2 * margin)
        h = min(screen.height - y, rect.height + 2 * margin)
        whole = self.desk.root_dir / "screen.png"
        time.sleep(0.4)  # let the last paint reach the screen
        self.desk.screenshot(whole)
        subprocess.run(["/usr/bin/convert", str(whole), "-crop", f"{w}x{h}+{x}+{y}", "+repage",
                        str(self.out / f"{name}.png")], check=True)
        self.taken.append(name)

    def shot(self, name: str, action) -> None:
        try:
            action()
        except (HarnessError, subprocess.SubprocessError, OSError) as error:
            self.failed.append((name, str(error).splitlines()[0] if str(error) else repr(error)))


def union(*rects: Rect) -> Rect:
    x0 = min(r.x for r in rects)
    y0 = min(r.y for r in rects)
    x1 = max(r.x + r.width for r in rects)
    y1 = max(r.y + r.height for r in rects)
    return Rect(x0, y0, x1 - x0, y1 - y0)


def new_window(desk: Desktop, pid: int, before: set[int], timeout: float = 15):
    """The window of process `pid` that appears after `before` was taken."""
    def found():
        fresh = [w for w in desk.windows(pid=pid) if w.id not in before]
        return fresh[0] if fresh else None
    return wait_until(found, timeout, message="a new window")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", default=str(ROOT / "build" / "bin"))
    parser.add_argument("--out", default=str(ROOT / "resources" / "Help" / "images"))
    parser.add_argument("names", nargs="*")
    args = parser.parse_args()
    out = Path(args.out).resolve()
    out.mkdir(parents=True, exist_ok=True)
    wanted = set(args.names)

    with Desktop(args.bin) as desk:
        present = [p for p in ("Planwacht", "Belmelder", "PlanwachtBackup")
                   if (desk.bin_dir / p).is_file()]
        desk.install(*present)
        desk.write_lines("Planwacht.dat", AFSPRAKEN)
        desk.write_lines("Planwacht_Herhaald.dat", HERHAALD)
        desk.write_lines("Planwacht_Verjaardagen.dat", VERJAARDAGEN)
        shooter = Shooter(desk, out)

        def want(name: str) -> bool:
            return not wanted or name in wanted

        if "Planwacht" in present:
            planwacht = desk.start("Planwacht", faketime=MOMENT)
            # The tray icon shows briefly as a small window of the same name: wait for the
            # main window itself.
            main_window = wait_until(
                lambda: next((w for w in desk.windows(name="Planwacht", pid=planwacht.pid)
                              if w.geometry().width > 100), None),
                30, message="Planwacht's main window")
            time.sleep(1.5)
            pid = planwacht.pid

            def dialog(name: str, *keys: str, close: tuple[str, ...] = ("Escape",)):
                def take():
                    before = {w.id for w in desk.windows(pid=pid)}
                    main_window.activate()
                    main_window.key(*keys)
                    window = new_window(desk, pid, before)
                    time.sleep(0.8)
                    try:
                        shooter.crop(name, window.frame_geometry())
                    finally:
                        window.key(*close)
                        window.wait_gone(10)
                if want(name):
                    shooter.shot(name, take)

            if want("planwacht"):
                shooter.shot("planwacht", lambda: shooter.crop(
                    "planwacht", main_window.frame_geometry(), margin=12))

            def menu():
                main_window.activate()
                frame = main_window.frame_geometry()
                # A click on the clock line, so no appointment gets selected.
                desk.run(["xdotool", "mousemove", str(frame.x + 40),
                          str(frame.y + frame.height - 12), "click", "3"])
                time.sleep(0.6)
                desk.key("o")
                time.sleep(0.6)
                screen = desk.screen_rect()
                area = Rect(frame.x, frame.y, min(screen.width - frame.x, frame.width + 480),
                            min(screen.height - frame.y, frame.height + 372))
                try:
                    shooter.crop("menu", area)
                finally:
                    desk.key("Escape", "Escape")
                    desk.run(["xdotool", "mousemove", "0", "0"])
            if want("menu"):
                shooter.shot("menu", menu)

            dialog("afspraak-invoeren", "ctrl+n")
            dialog("afspraken", "ctrl+l")
            dialog("herhalende-afspraken", "ctrl+h")
            dialog("verjaardagen", "ctrl+v")
            dialog("positie", "ctrl+p")
            dialog("info", "ctrl+i")
            def options_dialog(name: str, key: str, fill=None):
                """A dialog of the Opties menu without a shortcut, opened through the menu as a
                person would; `fill` types into it before the picture."""
                def take():
                    before = {w.id for w in desk.windows(pid=pid)}
                    main_window.activate()
                    frame = main_window.frame_geometry()
                    desk.run(["xdotool", "mousemove", str(frame.x + 40),
                              str(frame.y + frame.height - 12), "click", "3"])
                    time.sleep(0.6)
                    desk.key("o")
                    time.sleep(0.3)
                    desk.key(key)
                    desk.run(["xdotool", "mousemove", "0", "0"])
                    window = new_window(desk, pid, before)
                    time.sleep(0.8)
                    try:
                        if fill:
                            fill()
                            time.sleep(0.5)
                        shooter.crop(name, window.frame_geometry())
                    finally:
                        window.key("Escape")
                        window.wait_gone(10)
                if want(name):
                    shooter.shot(name, take)

            # Opties opens with its first item, "Planwacht instellen", selected.
            options_dialog("instellen", "Return")

            # The sync's dialog, filled in as far as a user gets before searching the server
            # (the example address is never asked: nothing leaves the virtual desktop).
            def account():
                desk.type("https://agenda.voorbeeld.nl/")
                desk.key("Tab")
                desk.type("anna")
                desk.key("Tab")
                desk.type("geheim")
            options_dialog("synchroniseren", "s", account)

            planwacht.stop()

        if "Planwacht" in present and (want("sync-tip") or want("sync-rapport")):
            def sync_pictures():
                desk.path("Planwacht.ini").write_text(SYNC_SETTINGS)
                with open(desk.path("Planwacht_Sync.lock"), "w") as lock:
                    fcntl.flock(lock, fcntl.LOCK_EX)
                    program = desk.start("Planwacht", faketime=MOMENT)
                    try:
                        take_sync_pictures(program)
                    finally:
                        program.stop()

            def tray_icon(pid):
                """The middle of the program's icon in the tray (a small window in the dock,
                which is no client window), or None while it is not there."""
                for wid in desk.run(["xdotool", "search", "--pid", str(pid)], check=False).split():
                    shape = dict(line.split("=", 1) for line in desk.run(
                        ["xdotool", "getwindowgeometry", "--shell", wid], check=False).split())
                    if int(shape.get("WIDTH", 999)) < 100:
                        return (int(shape["X"]) + int(shape["WIDTH"]) // 2,
                                int(shape["Y"]) + int(shape["HEIGHT"]) // 2)
                return None

            def take_sync_pictures(program):
                pid = program.pid
                window = wait_until(
                    lambda: next((w for w in desk.windows(name="Planwacht", pid=pid)
                                  if w.geometry().width > 100), None),
                    30, message="Planwacht's main window")
                # No keyring on this desktop: the sync at start asks for the password once.
                question = desk.wait_for_window(name="Wachtwoord", pid=pid)
                time.sleep(0.5)
                question.type("geheim")
                question.key("Return")
                question.wait_gone(10)
                if want("sync-tip"):
                    # The tip shows when the pointer rests on the icon, in the dock's corner.
                    x, y = wait_until(lambda: tray_icon(pid), 30, message="the tray icon")
                    desk.run(["xdotool", "mousemove", str(x - 3), str(y - 3)])
                    time.sleep(0.3)
                    desk.run(["xdotool", "mousemove", str(x), str(y)])
                    time.sleep(2.0)
                    screen = desk.screen_rect()
                    shooter.crop("sync-tip", Rect(screen.width - 520, screen.height - 90, 520, 90))
                    desk.run(["xdotool", "mousemove", "0", "0"])
                if want("sync-rapport"):
                    before = {w.id for w in desk.windows(pid=pid)}
                    window.activate()
                    frame = window.frame_geometry()
                    desk.run(["xdotool", "mousemove", str(frame.x + 40),
                              str(frame.y + frame.height - 12), "click", "3"])
                    time.sleep(0.6)
                    desk.key("o")
                    time.sleep(0.3)
                    desk.key("l")
                    desk.run(["xdotool", "mousemove", "0", "0"])
                    report = new_window(desk, pid, before)
                    time.sleep(0.8)
                    try:
                        shooter.crop("sync-rapport", report.frame_geometry())
                    finally:
                        report.key("Return")
                        report.wait_gone(10)
            shooter.shot("sync-tip", sync_pictures)

        if "Belmelder" in present and want("belmelder"):
            def belmelder():
                desk.write_lines("~Afspraken.tmp", ALARM)
                program = desk.start("Belmelder", faketime="2004-03-08 10:15:01")
                window = desk.wait_for_window(name="Belmelder", pid=program.pid)
                time.sleep(1.5)
                try:
                    shooter.crop("belmelder", window.frame_geometry())
                finally:
                    program.stop()
            shooter.shot("belmelder", belmelder)

        if "PlanwachtBackup" in present and want("backup"):
            def backup():
                desk.write_lines("Reserve.bak", BACKUP)
                program = desk.start("PlanwachtBackup", faketime=MOMENT)
                window = wait_until(lambda: next(iter(desk.windows(pid=program.pid)), None),
                                    15, message="PlanwachtBackup's window")
                time.sleep(1.0)
                # The backup file opened too: a click on it in the file list.
                frame = window.frame_geometry()
                desk.run(["xdotool", "mousemove", str(frame.x + frame.width * 3 // 4),
                          str(frame.y + 92), "click", "1", "mousemove", "0", "0"])
                time.sleep(1.0)
                try:
                    shooter.crop("backup", window.frame_geometry())
                finally:
                    program.stop()
            shooter.shot("backup", backup)

    print("Taken:", ", ".join(shooter.taken) or "none")
    for name, why in shooter.failed:
        print(f"Not taken: {name}: {why}")
    return 1 if shooter.failed else 0


if __name__ == "__main__":
    sys.exit(main())
