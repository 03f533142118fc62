#!/usr/bin/env python3
"""The delay from waking to the alarm: from the login manager's PrepareForSleep(false) to the
hand-off file Planwacht writes for the recurring alarm passed over in the sleep.

Planwacht runs on a virtual desktop with a stand-in login manager on a private system bus and a
clock read from libfaketime's time file. Each run is a sleep of a day: the signal that the
computer goes to sleep, Planwacht stopped (SIGSTOP) while its clock jumps a day on, past the
07:30 alarm, then continued (SIGCONT) and the waking signal sent. The delay runs from the moment
the stand-in sent that signal to the moment the hand-off file is put in place (seen through
inotify), both on the monotonic clock all processes share. Aim: median under 1 s.

    python3 bench/wake_bench.py --build BUILD [--runs 20]
"""

import argparse
import ctypes
import ctypes.util
import os
import select
import statistics
import struct
import sys
import time
from datetime import datetime, timedelta
from pathlib import Path

sys.dont_write_bytecode = True  # no cache folder beside the sources
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests" / "e2e"))
from harness import Desktop, wait_until  # noqa: E402
from sleepclock import AMSTERDAM, FileClock, SystemBus, stopped  # noqa: E402

HAND_OFF = "~Afspraken.tmp"
# Takes the hand-off file at once, as Belmelder does, and leaves a copy.
STAND_IN = """#!/bin/sh
n=$(ls handoff-*.txt 2>/dev/null | wc -l)
mv "$PWD/~Afspraken.tmp" "handoff-$n.txt"
"""
# A file is put in place by a rename, or (Qt's O_TMPFILE saves) linked in whole.
IN_MOVED_TO, IN_CREATE = 0x00000080, 0x00000100


class FolderWatch:
    """inotify on one folder: when a file of a name was put in place there."""

    def __init__(self, folder: Path):
        libc = ctypes.CDLL(ctypes.util.find_library("c") or "libc.so.6", use_errno=True)
        self.fd = libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        if self.fd < 0 or libc.inotify_add_watch(self.fd, str(folder).encode(),
                                                 IN_MOVED_TO | IN_CREATE) < 0:
            raise OSError(ctypes.get_errno(), "inotify")

    def wait_for(self, name: str, timeout: float) -> float:
        """The time.monotonic() moment `name` was put in place in the folder."""
        deadline = time.monotonic() + timeout
        while (remaining := deadline - time.monotonic()) > 0:
            ready, _, _ = select.select([self.fd], [], [], remaining)
            if not ready:
                break
            seen = time.monotonic()
            data = os.read(self.fd, 65536)
            offset = 0
            while offset < len(data):
                _, _, _, length = struct.unpack_from("iIII", data, offset)
                found = data[offset + 16:offset + 16 + length].rstrip(b"\0").decode()
                offset += 16 + length
                if found == name:
                    return seen
        raise TimeoutError(f"{name} did not appear within {timeout:.0f} s")

    def drain(self):
        """Forgets the events so far."""
        while select.select([self.fd], [], [], 0)[0]:
            os.read(self.fd, 65536)

    def close(self):
        os.close(self.fd)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the build folder")
    parser.add_argument("--runs", type=int, default=20, help="timed wakes")
    args = parser.parse_args()
    build = Path(args.build).resolve()

    with Desktop(build / "bin") as desk:
        desk.install("Planwacht")
        desk.write_bytes("Belmelder", STAND_IN.encode()).chmod(0o755)
        desk.write_lines("Planwacht_Herhaald.dat", ["07:35", "07:30", "0", "Medicijnen"])
        evening = datetime(2027, 3, 1, 22, 0, 5, tzinfo=AMSTERDAM)
        clock = FileClock(desk.root_dir, evening)
        bus = SystemBus(desk)
        planwacht = desk.start("Planwacht", env={**clock.environment(), **bus.environment()})
        desk.wait_for_window(name="Planwacht", pid=planwacht.pid,
                             accept=lambda w: w.geometry().width > 100)
        watch = FolderWatch(desk.folder)
        delays = []
        try:
            # One untimed wake first: caches warm up.
            for run in range(args.runs + 1):
                # Asleep from the evening until the next morning, past the alarm.
                bus.sleep()
                with stopped(planwacht.pid):
                    clock.set(evening + timedelta(days=run, hours=9, minutes=40))
                # Nothing may have given the alarm before the signal: a tick of the minute timer
                # right after SIGCONT would (rarely) beat it.
                watch.drain()
                if desk.path(HAND_OFF).exists():
                    raise AssertionError(f"wake {run}: the alarm came before the signal")
                sent = bus.wake()
                written = watch.wait_for(HAND_OFF, 30)
                if run:
                    delays.append(written - sent)
                wait_until(lambda: desk.path(f"handoff-{run}.txt").exists(),
                           message="the stand-in Belmelder to take the alarm")
                lines = desk.read_lines(f"handoff-{run}.txt")
                if lines != ["n.v.t.", "07:30", "07:35", "Medicijnen"]:
                    raise AssertionError(f"wake {run} gave {lines}")
                # Awake for the day, then to sleep again in the evening. The signal only leaves
                # here: Planwacht must have read the evening's clock before the next sleep.
                bus.sleep()
                with stopped(planwacht.pid):
                    clock.set(evening + timedelta(days=run + 1))
                bus.wake()
                time.sleep(0.5)
        finally:
            watch.close()
            bus.close()
        if not planwacht.running:
            raise AssertionError("Planwacht ended:\n" + planwacht.output())

    ms = sorted(d * 1000 for d in delays)
    quartiles = statistics.quantiles(ms, n=4)
    print(f"wake to hand-off: median {statistics.median(ms):.1f} ms   quartiles "
          f"{quartiles[0]:.1f} .. {quartiles[2]:.1f} ms   max {ms[-1]:.1f} ms   "
          f"({len(ms)} wakes; aim: median under 1000 ms)")


if __name__ == "__main__":
    main()
