#!/usr/bin/env python3
"""Start-up and alarm timings of the programs under Xvfb with jwm.

Each timing runs from just before the process is created to the X map event of the window
that matters. Each comparison also reports the resident memory (VmRSS) of both a second after their window
appeared. Programs compared with the bare Qt Widgets window (built the same way, started
the same way from the same program folder) take turns with it, so a busy spell of the machine
falls on both alike.

    python3 bench/start_bench.py --build BUILD [--runs 30] [case ...]

Cases:
  belmelder       Belmelder with three entries against the bare window (aim: ratio <= 1.3)
  planwacht       Planwacht with 200 appointments against the bare window (aim: ratio <= 1.3)
  planwacht-100k  Planwacht with 100,000 appointments against the bare window (aim: ratio <= 2.5)
  alarm           from the minute change to Belmelder's window, Planwacht running (aim: < 1.5 s)
"""

import argparse
import os
import random
import signal
import statistics
import sys
import time
from pathlib import Path

sys.dont_write_bytecode = True  # no cache folder beside the sources
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests" / "e2e"))
from harness import Desktop  # noqa: E402

HAND_OFF = "~Afspraken.tmp"
ENTRIES = ["07-03-2004", "09:45", "10:00", "Tandarts",
           "n.v.t.", "09:44", "09:50", "Medicijnen innemen",
           "07-03", "n.v.t.", "n.v.t.", "Verjaardag Marieke"]
NO_ALARM = "#!/bin/sh\n"  # an alarm program that shows nothing, so no warning appears


def appointments(count):
    """An appointments file of future appointments (nothing due), in date order."""
    rng = random.Random(count)
    lines = ["107", "192"]
    records = []
    for i in range(count):
        records.append((rng.randrange(2030, 2040), rng.randrange(1, 13), rng.randrange(1, 29),
                        rng.randrange(7, 22), rng.choice((0, 15, 30, 45)), i))
    for year, month, day, hour, minute, i in sorted(records):
        lines += [f"{day:02d}-{month:02d}-{year}", f"{hour:02d}:{minute:02d}",
                  f"{hour:02d}:{minute:02d}", f"Afspraak {i} met café", "0"]
    return lines


def is_main_window(window):
    return window.geometry().width > 100  # Planwacht's tray icon carries the same name


def timed(desk, program, title, *args, accept=None, **kwargs):
    started = time.monotonic()
    process = desk.start(program, *args, **kwargs)
    window = desk.wait_for_window(name=title, pid=process.pid, timeout=60, accept=accept)
    return window.mapped_at - started, process


def resident_kb(pid):
    """The process's resident memory (VmRSS) in kB, or None once it is gone."""
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def start_time(desk, program, title, accept=None, memory=None):
    """Start to window; with a list for `memory`, the resident memory a second after the window
    appeared is appended to it."""
    elapsed, process = timed(desk, program, title, accept=accept)
    if memory is not None:
        time.sleep(1.0)  # the work that follows the first paint (the first alarm check) is done
        memory.append(resident_kb(process.pid))
    process.stop()
    return elapsed


def compare(desk, runs, name, run_program, aim=1.3):
    memory = {name: [], "bare window": []}
    def bare(measure=None):
        return start_time(desk, "bare_window", "Kaal venster", memory=measure)
    run_program()  # one untimed round of each first: file caches and fonts warm up
    bare()
    times = {name: [], "bare window": []}
    for run in range(runs):
        # Memory is read in a few of the runs only: each reading adds a second to the run.
        measure = run < 3
        times[name].append(run_program(memory[name] if measure else None))
        times["bare window"].append(bare(memory["bare window"] if measure else None))
    report(times)
    ratio = statistics.median(times[name]) / statistics.median(times["bare window"])
    print(f"  ratio {name} / bare window: {ratio:.2f} (aim: at most {aim})")
    report_memory(memory)


def report(times):
    for name, values in times.items():
        ms = sorted(v * 1000 for v in values)
        quartiles = statistics.quantiles(ms, n=4) if len(ms) > 1 else [ms[0]] * 3
        print(f"  {name:16} median {statistics.median(ms):7.1f} ms   quartiles "
              f"{quartiles[0]:.1f} .. {quartiles[2]:.1f} ms   ({len(ms)} runs)")


def report_memory(memory):
    for name, values in memory.items():
        values = [v for v in values if v]
        if values:
            print(f"  {name:16} resident memory {statistics.median(values) / 1024:6.1f} MB "
                  f"(median of {len(values)})")


def case_belmelder(desk, runs):
    def belmelder(memory=None):
        desk.write_lines(HAND_OFF, ENTRIES)
        return start_time(desk, "Belmelder", "Belmelder", memory=memory)
    compare(desk, runs, "Belmelder", belmelder)


def case_planwacht(desk, runs, count=200):
    desk.write_lines("Planwacht.dat", appointments(count))
    desk.write_bytes("Belmelder", NO_ALARM.encode()).chmod(0o755)
    def planwacht(memory=None):
        return start_time(desk, "Planwacht", "Planwacht", accept=is_main_window, memory=memory)
    if count == 200:
        compare(desk, runs, "Planwacht (200)", planwacht)
    else:
        compare(desk, runs, f"Planwacht ({count})", planwacht, aim=2.5)


def case_alarm(desk, runs):
    """Planwacht's clock starts three seconds before a minute at which an appointment is due;
    the minute changes three (real) seconds after the process was created."""
    desk.install("Belmelder")
    latencies = []
    for _ in range(runs):
        desk.write_lines("Planwacht.dat", ["107", "192", "07-03-2004", "09:45", "10:00",
                                           "Tandarts", "0"])
        started = time.monotonic()
        planwacht = desk.start("Planwacht", faketime="2004-03-07 09:44:57")
        alarm = desk.wait_for_window(name="Belmelder", timeout=60)
        latencies.append(alarm.mapped_at - (started + 3.0))
        planwacht.stop()
        os.kill(alarm.pid, signal.SIGTERM)  # Planwacht started it, not the desktop
        alarm.wait_gone()
    report({"minute change to Belmelder": latencies})


CASES = {"belmelder": case_belmelder, "planwacht": case_planwacht,
         "planwacht-100k": lambda desk, runs: case_planwacht(desk, max(5, runs // 3), 100000),
         "alarm": lambda desk, runs: case_alarm(desk, max(5, runs // 3))}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the build folder")
    parser.add_argument("--runs", type=int, default=30, help="timed runs of each program")
    parser.add_argument("cases", nargs="*", help=f"some of {', '.join(CASES)} (default: all)")
    args = parser.parse_args()
    unknown = set(args.cases) - set(CASES)
    if unknown:
        parser.error(f"unknown case {', '.join(sorted(unknown))}")
    build = Path(args.build).resolve()
    for name in args.cases or CASES:
        print(f"{name}:")
        with Desktop(build / "bin") as desk:
            # Belmelder as installed, with its sound module (which it loads once its window
            # is up); no sound server runs here, so it stays silent.
            desk.install("Planwacht", "Belmelder", "plugins/belmelder_sound.so")
            bare = desk.folder / "bare_window"
            bare.write_bytes((build / "bench" / "bare_window").read_bytes())
            bare.chmod(0o755)
            CASES[name](desk, args.runs)


if __name__ == "__main__":
    main()
