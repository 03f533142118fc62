#!/usr/bin/env python3
"""How often an idle Planwacht wakes up and how much CPU it uses, under Xvfb with jwm.

Planwacht starts with 200 appointments (nothing due) and is left alone; after it has settled,
its threads' context switches and its CPU time are counted over the measuring period.

    python3 bench/idle_bench.py --build BUILD [--seconds 180]
"""

import argparse
import os
import sys
import time
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests" / "e2e"))
sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import Desktop  # noqa: E402
from start_bench import NO_ALARM, appointments, is_main_window  # noqa: E402


def wakeups(pid):
    """Context switches of each of the process's threads so far: each is a thread waking up."""
    counts = {}
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            lines = (task / "status").read_text().splitlines()
        except FileNotFoundError:  # the thread ended just now
            continue
        counts[task.name] = sum(int(line.split()[1]) for line in lines if line.startswith(
            ("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")))
    return counts


def woken(before, after):
    return sum(count - before.get(tid, 0) for tid, count in after.items())


def cpu_seconds(pid):
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the build folder")
    parser.add_argument("--seconds", type=int, default=180, help="length of the measuring period")
    args = parser.parse_args()
    with Desktop(Path(args.build).resolve() / "bin") as desk:
        desk.install("Planwacht")
        desk.write_bytes("Belmelder", NO_ALARM.encode()).chmod(0o755)
        desk.write_lines("Planwacht.dat", appointments(200))
        program = desk.start("Planwacht")
        desk.wait_for_window(name="Planwacht", pid=program.pid, accept=is_main_window)
        time.sleep(10)  # start-up settles: dialogs, tray, fonts
        pid = program.pid
        threads = len(list(Path(f"/proc/{pid}/task").iterdir()))
        w0, c0, t0 = wakeups(pid), cpu_seconds(pid), time.monotonic()
        time.sleep(args.seconds)
        w1, c1, t1 = wakeups(pid), cpu_seconds(pid), time.monotonic()
        minutes = (t1 - t0) / 60
    n = woken(w0, w1)
    print(f"threads: {threads} at the start, {len(w1)} at the end")
    print(f"wake-ups: {n} in {minutes:.1f} min = {n / minutes:.1f} per minute")
    print(f"CPU time: {c1 - c0:.2f} s in {minutes:.1f} min ({100 * (c1 - c0) / (t1 - t0):.3f} %)")


if __name__ == "__main__":
    main()
